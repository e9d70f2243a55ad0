/*
 * Turns a line-based source text into a tree of nodes, and such a tree into the bytes of a
 * parameter file, in binary or text form. Parse builds the tree line by line, keeping a stack of
 * the branches still open. Write puts a padded header text first and then the root, whose body
 * holds its children one after another, each with its own field header. Bodies are built from the
 * leaves up, because a node's header states the size of its body. Both report failure by returning
 * false with a message, and both accept a null error pointer.
 */
#include "tools/paramfile/param_writer.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace paramwriter {
namespace {

// Blanks and '=' separate fields in the text form and a zero byte ends strings in both, so none
// may occur inside a token. An empty string passes; Header refuses empty keys itself.
bool CleanToken(const std::string& s) {
  for (char c : s)
    if (c == ' ' || c == '=' || c == '\0' || c == '\t' || c == '\n' || c == '\r') return false;
  return true;
}

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Counts from start, not from the front of the buffer. pad must not be 0; Write checks that before
// any node is written.
void PadTo(std::vector<uint8_t>* out, size_t start, uint32_t pad, uint8_t fill) {
  while ((out->size() - start) % pad) out->push_back(fill);
}

struct Writer {
  Options options;
  std::string error;
  size_t nodes = 0;

  std::vector<std::pair<std::string, std::string>> FieldsOf(const Node& n, size_t bodySize) {
    std::vector<std::pair<std::string, std::string>> f;
    // Counts the body only, not the header that carries this field.
    f.emplace_back("_Size", std::to_string(bodySize));
    f.emplace_back("_Name", n.name);
    f.emplace_back("_Type", n.leaf ? "1" : "0");
    for (const auto& kv : n.fields) f.push_back(kv);
    return f;
  }

  bool Header(const std::vector<std::pair<std::string, std::string>>& fields, std::vector<uint8_t>* out) {
    size_t start = out->size();
    for (const auto& kv : fields) {
      if (kv.first.empty() || !CleanToken(kv.first) || !CleanToken(kv.second)) {
        error = "field '" + kv.first + "' holds a blank, '=' or a zero byte";
        return false;
      }
      if (kv.first.size() + kv.second.size() > 126) {
        error = "field '" + kv.first + "': name and value over 126 characters";
        return false;
      }
    }
    if (options.binary) {
      for (const auto& kv : fields) {
        // An entry is a 4-byte distance to the next entry, then key and value, each ended by a
        // zero byte, filled up to a multiple of 4. "_Type" with "0" takes 4 + 6 + 2 = 12 bytes.
        // The distance is known only at the end, so a zero holds its place; a distance of 0 closes
        // the list.
        size_t entry = out->size();
        PutU32(out, 0);
        out->insert(out->end(), kv.first.begin(), kv.first.end());
        out->push_back(0);
        out->insert(out->end(), kv.second.begin(), kv.second.end());
        out->push_back(0);
        PadTo(out, entry, 4, 0);
        uint32_t distance = static_cast<uint32_t>(out->size() - entry);
        std::memcpy(out->data() + entry, &distance, 4);
      }
      PutU32(out, 0);
    } else {
      std::string text;
      for (const auto& kv : fields) text += (text.empty() ? "" : " ") + kv.first + "=" + kv.second;
      out->insert(out->end(), text.begin(), text.end());
      out->push_back(0);
    }
    PadTo(out, start, options.pad, 0);
    return true;
  }

  // Writes the node and returns its whole length (header and body).
  bool Emit(const Node& n, std::vector<uint8_t>* out) {
    ++nodes;
    std::vector<uint8_t> body;
    if (n.leaf) {
      if (!n.children.empty()) {
        error = "leaf '" + n.name + "' has children";
        return false;
      }
      body = n.data;
    } else {
      for (const Node& c : n.children)
        if (!Emit(c, &body)) return false;
    }
    // Has to come after the body is built, since _Size is the body's length.
    if (!Header(FieldsOf(n, body.size()), out)) return false;
    out->insert(out->end(), body.begin(), body.end());
    return true;
  }
};

void CountNodes(const Node& n, size_t* count) {
  ++*count;
  for (const Node& c : n.children) CountNodes(c, count);
}

}  // namespace

bool Write(const Node& root, const Options& options, std::vector<uint8_t>* out, std::string* error) {
  // A power of two shares no bit with the number below it: 16 & 15 is 0, but 12 & 11 is 8 and is
  // refused.
  if (options.pad == 0 || (options.pad & (options.pad - 1)) != 0) {
    if (error) *error = "pad must be a power of two";
    return false;
  }
  Writer w;
  w.options = options;
  // Counted in a pass of its own because _NbNode stands in the header text, ahead of the nodes.
  size_t count = 0;
  CountNodes(root, &count);
  std::string header = std::string("_Version_=") + (options.binary ? "2.0" : "1.0") +
                       " _Pad=" + std::to_string(options.pad) + " _NbNode=" + std::to_string(count) + " ";
  // The header text and its zero byte fill a multiple of the pad.
  while ((header.size() + 1) % options.pad) header += ' ';
  // Replaces whatever out held. If Emit fails, out is left with this header text alone.
  out->assign(header.begin(), header.end());
  out->push_back(0);
  if (!w.Emit(root, out)) {
    if (error) *error = w.error;
    return false;
  }
  return true;
}

namespace {

std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Appends to out and returns false on an unknown or cut-off escape, with the bytes before it
// already added. "a\x41\0" gives 61 41 00.
bool Unescape(const std::string& s, std::vector<uint8_t>* out) {
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c != '\\') {
      out->push_back(static_cast<uint8_t>(c));
      continue;
    }
    if (++i >= s.size()) return false;
    switch (s[i]) {
      case 'n': out->push_back('\n'); break;
      case 't': out->push_back('\t'); break;
      case '0': out->push_back(0); break;
      case '\\': out->push_back('\\'); break;
      case 'x': {
        if (i + 2 >= s.size()) return false;
        std::string hex = s.substr(i + 1, 2);
        // Checked before stoul, which would accept a blank or a sign and throws when it finds no
        // digits.
        if (hex.size() != 2 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
        out->push_back(static_cast<uint8_t>(std::stoul(hex, nullptr, 16)));
        i += 2;
        break;
      }
      default: return false;
    }
  }
  return true;
}

}  // namespace

bool Parse(const std::string& source, const std::string& baseDir, Node* root, std::string* error) {
  std::vector<Node*> open;  // branches whose "}" is still to come
  std::vector<Node> tops;
  std::istringstream in(source);
  std::string raw;
  int lineNo = 0;
  auto fail = [&](const std::string& what) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    if (line == "}") {
      if (open.empty()) return fail("'}' without an open node");
      open.pop_back();
      continue;
    }
    Node n;
    std::string rest = line;
    std::string dataText, dataPath;
    bool hasText = false, hasPath = false, opens = false;
    // Split off the leaf body first: it may hold blanks.
    size_t colon = rest.find(" : ");
    // The separator that comes first decides, so "a : x < y" is a leaf with the text "x < y".
    size_t lt = rest.find(" < ");
    if (colon != std::string::npos && (lt == std::string::npos || colon < lt)) {
      dataText = rest.substr(colon + 3);
      rest = rest.substr(0, colon);
      hasText = true;
    } else if (lt != std::string::npos) {
      dataPath = Trim(rest.substr(lt + 3));
      rest = rest.substr(0, lt);
      hasPath = true;
    } else if (rest.size() >= 2 && rest.compare(rest.size() - 2, 2, " :") == 0) {
      // Trim has removed the blank after a final colon, so a leaf with empty text ends in " :" and
      // needs its own case.
      rest = rest.substr(0, rest.size() - 2);
      hasText = true;
    }
    std::istringstream words(rest);
    std::string w;
    std::vector<std::string> tokens;
    while (words >> w) tokens.push_back(w);
    // The brace must stand apart from the word before it: "Map{" would be a name.
    if (!tokens.empty() && tokens.back() == "{") {
      opens = true;
      tokens.pop_back();
    }
    if (tokens.empty()) return fail("a node needs a name");
    n.name = tokens[0];
    if (n.name.find('=') != std::string::npos) return fail("a node name cannot hold '='");
    for (size_t i = 1; i < tokens.size(); ++i) {
      // Splits at the first '=', so "a=b=c" gives the value "b=c", which parses here but is
      // refused by Write. An empty value is allowed.
      size_t eq = tokens[i].find('=');
      if (eq == std::string::npos || eq == 0) return fail("expected key=value, got '" + tokens[i] + "'");
      n.fields.emplace_back(tokens[i].substr(0, eq), tokens[i].substr(eq + 1));
    }
    if ((hasText || hasPath) && opens) return fail("a leaf cannot have children");
    if (hasText) {
      n.leaf = true;
      if (!Unescape(dataText, &n.data)) return fail("bad escape in leaf text");
    } else if (hasPath) {
      n.leaf = true;
      std::string path = baseDir.empty() ? dataPath : baseDir + "/" + dataPath;
      std::ifstream f(path, std::ios::binary);
      if (!f) return fail("cannot read " + path);
      n.data.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // The pointers in open stay valid although push_back may move a list's nodes. A list grows
    // only while its owner is the innermost open branch, or, for tops, while none is open, so no
    // node in that list is itself open at that moment.
    std::vector<Node>* list = open.empty() ? &tops : &open.back()->children;
    list->push_back(std::move(n));
    if (opens) open.push_back(&list->back());
  }
  if (!open.empty()) return fail("missing '}'");
  // root is assigned only after this check, so a failed parse leaves the caller's node unchanged.
  if (tops.size() != 1) {
    if (error) *error = "the source must hold exactly one root node";
    return false;
  }
  *root = std::move(tops[0]);
  return true;
}

}  // namespace paramwriter
