// Reads the order requests of functions 5000, 5018 and 5050 into entries.
// Only the fields the back end needs are required; others are ignored.
#ifndef STANDINS_HOST_BACKEND_ORDERREQUESTREADER_H_
#define STANDINS_HOST_BACKEND_ORDERREQUESTREADER_H_

#include <string>
#include <vector>

#include "backend/OrderRequest.h"
#include "message/Packet.h"

namespace host {

// Fills `entries` with the orders of `request`, in order.  Returns
// kBackendOk, or kBackendUnreadableRequest with `*problem` naming what is
// missing or malformed (a dataset, a field, a short row, an amount that is
// no whole number, a price that is no number); then `entries` is empty.
int ReadOrderRequest(OrderExchange exchange, const Packet& request,
                     std::vector<OrderEntry>* entries, std::string* problem);

}  // namespace host

#endif  // STANDINS_HOST_BACKEND_ORDERREQUESTREADER_H_
