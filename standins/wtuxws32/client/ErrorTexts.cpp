/*
 * Turns a TP error number into a readable text through one switch, without state or allocation;
 * tpstrerror passes the result straight to the application.
 */
#include "client/ErrorTexts.h"

#include "service/Atmi.h"

namespace wtuxclient {

// Each result is a string literal: it lives as long as the library is loaded, needs no lock and
// must be neither freed nor written to, although tpstrerror casts the const away.
const char* ErrorText(int error) {
  switch (error) {
    case 0: return "no error";
    case TPEABORT: return "TPEABORT - transaction cannot commit";
    case TPEBADDESC: return "TPEBADDESC - bad call descriptor";
    case TPEBLOCK: return "TPEBLOCK - blocking condition found";
    case TPEINVAL: return "TPEINVAL - invalid arguments given";
    case TPELIMIT: return "TPELIMIT - a system limit was reached";
    case TPENOENT: return "TPENOENT - no entry found";
    case TPEOS: return "TPEOS - operating system error";
    case TPEPERM: return "TPEPERM - bad permissions";
    case TPEPROTO: return "TPEPROTO - protocol error";
    case TPESVCERR: return "TPESVCERR - server error while handling request";
    case TPESVCFAIL: return "TPESVCFAIL - application level service failure";
    case TPESYSTEM: return "TPESYSTEM - internal system error";
    case TPETIME: return "TPETIME - timeout occured";
    case TPETRAN: return "TPETRAN - error starting transaction";
    case TPGOTSIG: return "TPGOTSIG - signal received and TPSIGRSTRT not specified";
    case TPEITYPE: return "TPEITYPE - type and/or subtype do not match service's";
    case TPEOTYPE: return "TPEOTYPE - type and/or subtype do not match buffer's";
    // Keeps the result non-null for numbers outside the list, so callers can print it unchecked.
    default: return "TP error unknown";
  }
}

}  // namespace wtuxclient
