#include <cstdio>

#include "net/irc_client.h"

namespace {
struct Numeric {
  int code;
  const char* text;
};

const Numeric kErrorNumerics[] = {
    {401, "No such nick/channel"},
    {402, "No such server"},
    {403, "No such channel"},
    {404, "Cannot send to channel"},
    {405, "You have joined too many channels"},
    {406, "There was no such nickname"},
    {407, "Duplicate recipients. No message delivered"},
    {409, "No origin specified"},
    {411, "No recipient given"},
    {412, "No text to send"},
    {413, "No toplevel domain specified"},
    {414, "Wildcard in toplevel domain"},
    {421, "Unknown command"},
    {422, "MOTD File is missing"},
    {423, "No administrative info available"},
    {424, "File error"},
    {431, "No nickname given"},
    {432, "Erroneus nickname"},
    {433, "Nickname is already in use"},
    {436, "Nickname collision - KILL"},
    {441, "They aren't on that channel"},
    {442, "You're not on that channel"},
    {443, "User is already on channel"},
    {444, "User not logged in"},
    {445, "SUMMON has been disabled"},
    {446, "USERS has been disabled"},
    {451, "You have not registered"},
    {461, "Not enough parameters"},
    {462, "You may not reregister"},
    {463, "Your host isn't among the privileged"},
    {464, "Password incorrect"},
    {465, "You are banned from this server"},
    {467, "Channel key already set"},
    {471, "Cannot join channel, is full (+l)"},
    {472, "Unknown mode char to server"},
    {473, "Cannot join channel, invite only (+i)"},
    {474, "Cannot join channel, banned (+b)"},
    {475, "Cannot join channel, bad channel key (+k)"},
    {481, "Permission denied - You're not an IRC operator"},
    {482, "You're not channel operator"},
    {483, "You cant kill a server"},
    {491, "No O-lines for your host"},
    {501, "Unknown MODE flag"},
    {502, "Cant change mode for other users"},
};
static_assert(sizeof kErrorNumerics / sizeof kErrorNumerics[0] == 44, "44 error numerics");
}  // namespace

bool IrcClient::ErrorText(int code, char* out, size_t size) {
  if (code < 1) return false;
  for (const Numeric& n : kErrorNumerics) {
    if (n.code == code) {
      if (out && size) std::snprintf(out, size, "%s", n.text);
      return true;
    }
  }
  if (out && size) std::snprintf(out, size, "%s", "Unknown error");
  return false;
}
