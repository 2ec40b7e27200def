// The database accounts the tests seed their trading databases with: the
// limited one the plug-in logs in with (a password of 10 characters) and
// the privileged one that owns the tables.
#ifndef TESTS_STANDINS_TRADINGDB_SEEDACCOUNTS_H_
#define TESTS_STANDINS_TRADINGDB_SEEDACCOUNTS_H_

namespace seedaccounts {

inline constexpr char kLimitedUser[] = "vexa_ro";
inline constexpr char kLimitedPassword[] = "Ro#Pass_10";
inline constexpr char kPrivilegedUser[] = "vexa_dba";
inline constexpr char kPrivilegedPassword[] = "Dba!Secret7";

}  // namespace seedaccounts

#endif  // TESTS_STANDINS_TRADINGDB_SEEDACCOUNTS_H_
