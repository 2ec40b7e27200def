// The texts of the TP error numbers (tpstrerror).
#ifndef STANDINS_WTUXWS32_CLIENT_ERRORTEXTS_H_
#define STANDINS_WTUXWS32_CLIENT_ERRORTEXTS_H_

namespace wtuxclient {

// A static text for `error`; numbers without a text of their own give
// "TP error unknown".
const char* ErrorText(int error);

}  // namespace wtuxclient

#endif  // STANDINS_WTUXWS32_CLIENT_ERRORTEXTS_H_
