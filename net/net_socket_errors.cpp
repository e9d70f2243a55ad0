/*
 * Maps the socket layer's error numbers to fixed English texts through a constant table.
 * NetSocket_ErrorText walks the table from the top and returns the text of the first entry with
 * that number, or a fallback when there is none. No state is kept, so calls do not affect each
 * other.
 */
#include "net/net_socket.h"

namespace {
struct ErrorEntry {
  int code;
  const char* text;
};

// The desktop socket layer's error numbers, with its own (historic) wording.
const ErrorEntry kErrors[] = {
    {0, "No error"},
    {10004, "Interrupted system call"},
    {10009, "Bad file number"},
    {10013, "Permission denied"},
    {10014, "Bad address"},
    {10022, "Invalid argument"},
    {10024, "Too many open sockets"},
    {10035, "Operation would block"},
    {10036, "Operation now in progress"},
    {10037, "Operation already in progress"},
    {10038, "Socket operation on non-socket"},
    {10039, "Destination address required"},
    {10040, "Message too ubLong"},
    {10041, "Protocol wrong type for socket"},
    {10042, "Bad protocol option"},
    {10043, "Protocol not supported"},
    {10044, "Socket type not supported"},
    {10045, "Operation not supported on socket"},
    {10046, "Protocol family not supported"},
    {10047, "Address family not supported"},
    {10048, "Address already in use"},
    {10049, "Can't assign requested address"},
    {10050, "Network is down"},
    {10051, "Network is unreachable"},
    {10052, "Net connection reset"},
    {10053, "Software caused connection abort"},
    {10054, "Connection reset by peer"},
    {10055, "No buffer space available"},
    {10056, "Socket is already connected"},
    {10057, "Socket is not connected"},
    {10058, "Can't send after socket shutdown"},
    {10059, "Too many references, can't splice"},
    {10060, "Connection timed out"},
    {10061, "Connection refused"},
    {10062, "Too many levels of symbolic links"},
    {10063, "File name too ubLong"},
    {10064, "Host is down"},
    {10065, "No route to host"},
    {10066, "Directory not empty"},
    {10067, "Too many processes"},
    {10068, "Too many users"},
    {10069, "Disc quota exceeded"},
    {10070, "Stale NFS file handle"},
    {10071, "Too many levels of remote in path"},
    {10091, "Network system is unavailable"},
    {10092, "Winsock version out of range"},
    {10093, "WSAStartup not yet called"},
    {10101, "Graceful shutdown in progress"},
};
// The build stops when a row is added or lost without changing this count.
static_assert(sizeof kErrors / sizeof kErrors[0] == 48, "48 known error numbers");
}  // namespace

// The result is never null and points to a string literal, so it stays valid for the whole run and
// must not be freed or written to. That lets NetSocket::LastErrorText pass it straight on for
// copying. Code 0 gives "No error"; 10036 gives "Operation now in progress"; a negative code gives
// "Unknown error".
const char* NetSocket_ErrorText(int code) {
  for (const ErrorEntry& e : kErrors)
    if (e.code == code) return e.text;
  return "Unknown error";
}
