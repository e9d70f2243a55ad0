// A fresh local web service per test and a few ways to ask it things.
#pragma once
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "net/web_request.h"
#include "net_peers.h"

// printf-style text, so that the tests use the game's own format strings.
inline std::string F(const char* format, ...) __attribute__((format(printf, 1, 2)));
inline std::string F(const char* format, ...) {
  char text[16384];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

inline std::string LocalDate(const char* format) {
  std::time_t now = std::time(nullptr);
  char text[32];
  std::strftime(text, sizeof text, format, std::localtime(&now));
  return text;
}

class WebServiceTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(service.Start()) << "the local web service did not start"; }

  int Ask(const std::string& command, std::string* reply = nullptr) {
    std::vector<char> buffer(WEB_REPLY_SIZE, 0);
    int r = doDivivivizSendRequest("127.0.0.1", command.c_str(), buffer.data(), service.Port());
    if (reply) *reply = buffer.data();
    return r;
  }
  // A command that must be answered; its reply.
  std::string Value(const std::string& command) {
    std::string reply;
    EXPECT_EQ(Ask(command, &reply), WEB_OK) << command << " -> " << reply;
    return reply;
  }
  // A command the service must turn down with an "error" reply.
  void Refused(const std::string& command) {
    std::string reply;
    EXPECT_EQ(Ask(command, &reply), WEB_REFUSED_REPLY) << command << " -> " << reply;
    EXPECT_EQ(reply.compare(0, 5, "error"), 0) << command << " -> " << reply;
  }
  void Sql(const std::string& statement) { Value(F("doDivivivizSqlQuery(%s)", statement.c_str())); }

  netpeers::ServicePeer service;
};
