// Writer of parameter files (text and binary node headers) and the readable
// source they are made from. Used by the data build and by test fixtures.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace paramwriter {

struct Node {
  std::string name;
  // Fields after the ones the writer adds ("_Size", "_Name", "_Type").
  std::vector<std::pair<std::string, std::string>> fields;
  bool leaf = false;
  std::vector<uint8_t> data;  // leaf body
  std::vector<Node> children;
};

struct Options {
  bool binary = true;  // version 2.0 binary node headers, else 1.0 text headers
  uint32_t pad = 4;    // power of two
};

// False with a message for a field that does not fit a 128-byte entry, a
// name or value holding a blank, '=' or a zero byte, or a bad pad.
bool Write(const Node& root, const Options& options, std::vector<uint8_t>* out, std::string* error);

// Readable source, one node per line:
//   # comment
//   Name key=value ... {        a branch; its children follow, then "}"
//   Name key=value ...          a branch without children
//   Name key=value ... : text   a leaf whose body is the text (\n \t \\ \0 \xHH)
//   Name key=value ... < path   a leaf whose body is a file (relative to baseDir)
bool Parse(const std::string& source, const std::string& baseDir, Node* root, std::string* error);

}  // namespace paramwriter
