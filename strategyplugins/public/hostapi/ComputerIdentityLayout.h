// Layout of the computer-identity call (function 3303): the request is one
// text column holding an <in> document that names the scheme and task; the
// answer is one text column holding a <schematask> element whose
// attributes carry the machine's identity.
#ifndef STRATEGYPLUGINS_PUBLIC_HOSTAPI_COMPUTERIDENTITYLAYOUT_H_
#define STRATEGYPLUGINS_PUBLIC_HOSTAPI_COMPUTERIDENTITYLAYOUT_H_

namespace hostapi {

// Request column and the width and scale it is declared with.
constexpr const char kIdentityRequestColumn[] = "in_param";
constexpr int kIdentityColumnWidth = 255;
constexpr int kIdentityColumnScale = 4;
// The request text is kIdentityRequestHead + scheme id +
// kIdentityRequestMiddle + task name + kIdentityRequestTail.
constexpr const char kIdentityRequestHead[] = " <in> <schematask  schemaid=\"";
constexpr const char kIdentityRequestMiddle[] = "\" taskname=\"";
constexpr const char kIdentityRequestTail[] = "\"/> </in>";
constexpr const char kIdentityRequestRoot[] = "in";
constexpr const char kIdentitySchemeIdAttribute[] = "schemaid";
constexpr const char kIdentityTaskNameAttribute[] = "taskname";

// Answer column, its element and attributes.
constexpr const char kIdentityAnswerColumn[] = "out_param";
constexpr const char kIdentityElement[] = "schematask";
constexpr const char kIdentityIpAttribute[] = "ip";
constexpr const char kIdentityMacAttribute[] = "mac";
constexpr const char kIdentityDiskAttribute[] = "harddisk";

}  // namespace hostapi

#endif  // STRATEGYPLUGINS_PUBLIC_HOSTAPI_COMPUTERIDENTITYLAYOUT_H_
