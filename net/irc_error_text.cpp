/*
 * Turns an IRC error numeric into readable text for the client. ErrorText scans a constant table
 * of code and text pairs and copies the match into the caller's buffer. Its result tells whether
 * the code was in the table, while the buffer may receive a fallback text even when the result is
 * false.
 */
#include <cstdio>

#include "net/irc_client.h"
#include "net/irc_replies.h"

namespace {
struct Numeric {
  int code;
  const char* text;
};

// The lookup is a linear scan that stops at the first match, so rows may stand in any order, but a
// second row with the same code would never be reached.
const Numeric kErrorNumerics[] = {
    {ERR_NOSUCHNICK, "No such nick/channel"},
    {ERR_NOSUCHSERVER, "No such server"},
    {ERR_NOSUCHCHANNEL, "No such channel"},
    {ERR_CANNOTSENDTOCHAN, "Cannot send to channel"},
    {ERR_TOOMANYCHANNELS, "You have joined too many channels"},
    {ERR_WASNOSUCHNICK, "There was no such nickname"},
    {ERR_TOOMANYTARGETS, "Duplicate recipients. No message delivered"},
    {ERR_NOORIGIN, "No origin specified"},
    {ERR_NORECIPIENT, "No recipient given"},
    {ERR_NOTEXTTOSEND, "No text to send"},
    {ERR_NOTOPLEVEL, "No toplevel domain specified"},
    {ERR_WILDTOPLEVEL, "Wildcard in toplevel domain"},
    {ERR_UNKNOWNCOMMAND, "Unknown command"},
    {ERR_NOMOTD, "MOTD File is missing"},
    {ERR_NOADMININFO, "No administrative info available"},
    {ERR_FILEERROR, "File error"},
    {ERR_NONICKNAMEGIVEN, "No nickname given"},
    {ERR_ERRONEUSNICKNAME, "Erroneus nickname"},
    {ERR_NICKNAMEINUSE, "Nickname is already in use"},
    {ERR_NICKCOLLISION, "Nickname collision - KILL"},
    {ERR_USERNOTINCHANNEL, "They aren't on that channel"},
    {ERR_NOTONCHANNEL, "You're not on that channel"},
    {ERR_USERONCHANNEL, "User is already on channel"},
    {ERR_NOLOGIN, "User not logged in"},
    {ERR_SUMMONDISABLED, "SUMMON has been disabled"},
    {ERR_USERSDISABLED, "USERS has been disabled"},
    {ERR_NOTREGISTERED, "You have not registered"},
    {ERR_NEEDMOREPARAMS, "Not enough parameters"},
    {ERR_ALREADYREGISTRED, "You may not reregister"},
    {ERR_NOPERMFORHOST, "Your host isn't among the privileged"},
    {ERR_PASSWDMISMATCH, "Password incorrect"},
    {ERR_YOUREBANNEDCREEP, "You are banned from this server"},
    {ERR_KEYSET, "Channel key already set"},
    {ERR_CHANNELISFULL, "Cannot join channel, is full (+l)"},
    {ERR_UNKNOWNMODE, "Unknown mode char to server"},
    {ERR_INVITEONLYCHAN, "Cannot join channel, invite only (+i)"},
    {ERR_BANNEDFROMCHAN, "Cannot join channel, banned (+b)"},
    {ERR_BADCHANNELKEY, "Cannot join channel, bad channel key (+k)"},
    {ERR_NOPRIVILEGES, "Permission denied - You're not an IRC operator"},
    {ERR_CHANOPRIVSNEEDED, "You're not channel operator"},
    {ERR_CANTKILLSERVER, "You cant kill a server"},
    {ERR_NOOPERHOST, "No O-lines for your host"},
    {ERR_UMODEUNKNOWNFLAG, "Unknown MODE flag"},
    {ERR_USERSDONTMATCH, "Cant change mode for other users"},
};
// Adding or removing a row stops the build until this count is changed with it.
static_assert(sizeof kErrorNumerics / sizeof kErrorNumerics[0] == 44, "44 error numerics");
}  // namespace

bool IrcClient::ErrorText(int code, char* out, size_t size) {
  // Codes below 1 leave before out is touched, so the caller's old text stays. A positive code
  // with no row also gives false, but writes "Unknown error".
  if (code < 1) return false;
  for (const Numeric& n : kErrorNumerics) {
    if (n.code == code) {
      // A null out or zero size still gives the true or false answer, so the call can serve as a
      // plain test. Long texts are cut and terminated: with size 8, "No such server" becomes "No
      // such".
      if (out && size) std::snprintf(out, size, "%s", n.text);
      return true;
    }
  }
  if (out && size) std::snprintf(out, size, "%s", "Unknown error");
  return false;
}
