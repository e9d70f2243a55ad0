/*
 * Turns one command text into a ServiceRequest, or into an error message, without touching any
 * data. Service_ParseCommand cuts the text into a command word and its arguments, and each command
 * fills in the operation and the fields it needs. SQL-like pieces go through Reader, a cursor that
 * the helper functions share and move forward in turn. Table and column names are looked up during
 * parsing, so the table must be known before its columns, conditions or values can be read.
 */
#include "service_command.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
// The cast matters: isalnum is undefined for the negative values a plain char can have.
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A small reader over one statement or argument text.
class Reader {
 public:
  explicit Reader(const std::string& text) : m_Text(text), m_Pos(0) {}

  void SkipBlanks() {
    while (m_Pos < m_Text.size() && IsBlank(m_Text[m_Pos])) ++m_Pos;
  }
  bool AtEnd() {
    SkipBlanks();
    return m_Pos >= m_Text.size();
  }
  // Blanks before the character are skipped even when it does not match, but the character itself
  // is then left for the next attempt.
  bool Take(char c) {
    SkipBlanks();
    if (m_Pos < m_Text.size() && m_Text[m_Pos] == c) {
      ++m_Pos;
      return true;
    }
    return false;
  }
  // A keyword, in any case, not followed by more of a name.
  bool Keyword(const char* word) {
    // The word must be given in capitals, since only the text's side is raised to upper case.
    SkipBlanks();
    size_t n = std::strlen(word);
    if (m_Pos + n > m_Text.size()) return false;
    for (size_t i = 0; i < n; ++i)
      if (std::toupper(static_cast<unsigned char>(m_Text[m_Pos + i])) != word[i]) return false;
    // Keeps a longer name from matching by its start: ANDY is not AND.
    if (m_Pos + n < m_Text.size() && IsNameChar(m_Text[m_Pos + n])) return false;
    m_Pos += n;
    return true;
  }
  // Starts exactly at the cursor and does not move it, so the same text can be read again by
  // another Reader.
  std::string Rest() const { return m_Text.substr(m_Pos); }
  bool Name(std::string* out) {
    SkipBlanks();
    size_t start = m_Pos;
    while (m_Pos < m_Text.size() && IsNameChar(m_Text[m_Pos])) ++m_Pos;
    out->assign(m_Text, start, m_Pos - start);
    return !out->empty();
  }
  // A quoted text ('' inside stands for one quote) or a plain number.
  bool Value(std::string* out) {
    SkipBlanks();
    out->clear();
    if (m_Pos >= m_Text.size()) return false;
    if (m_Text[m_Pos] == '\'') {
      // The text 'it''s' is read as it's: a doubled quote adds one quote and the scan goes on,
      // while a single one ends the value. Running out of text before the closing quote is a
      // failure.
      for (++m_Pos; m_Pos < m_Text.size(); ++m_Pos) {
        char c = m_Text[m_Pos];
        if (c == '\'') {
          if (m_Pos + 1 < m_Text.size() && m_Text[m_Pos + 1] == '\'') {
            out->push_back('\'');
            ++m_Pos;
            continue;
          }
          ++m_Pos;
          return true;
        }
        out->push_back(c);
      }
      return false;
    }
    size_t start = m_Pos;
    if (m_Text[m_Pos] == '-' || m_Text[m_Pos] == '+') ++m_Pos;
    bool digits = false;
    while (m_Pos < m_Text.size() &&
           (std::isdigit(static_cast<unsigned char>(m_Text[m_Pos])) || m_Text[m_Pos] == '.')) {
      digits = digits || m_Text[m_Pos] != '.';
      ++m_Pos;
    }
    // A sign or dots without a digit are no number, and neither is a number that runs into a name,
    // such as 12abc. The cursor goes back to where the number began.
    if (!digits || (m_Pos < m_Text.size() && IsNameChar(m_Text[m_Pos]))) {
      m_Pos = start;
      return false;
    }
    out->assign(m_Text, start, m_Pos - start);
    return true;
  }

 private:
  // A copy, not a reference, because a Reader is also built from a temporary string, which is gone
  // before the reading starts.
  const std::string m_Text;
  size_t m_Pos;
};

// Always returns false, so a caller can set the message and leave in one statement. The error
// pointer must not be null.
bool Fail(std::string* error, const std::string& why) {
  *error = why;
  return false;
}

bool Column(const ServiceTable* table, Reader& r, int* column, std::string* error) {
  std::string name;
  if (!r.Name(&name)) return Fail(error, "a column name is expected");
  *column = Service_FindColumn(table, name.c_str());
  if (*column < 0) return Fail(error, "no column " + name + " in " + table->name);
  return true;
}

// col = value [AND col = value]..., optionally after WHERE; empty allowed.
bool Condition(const ServiceTable* table, const std::string& text, bool allowEmpty, ServiceColumnValues* out,
               std::string* error) {
  Reader r(text);
  if (r.AtEnd()) return allowEmpty ? true : Fail(error, "a condition is expected");
  // The result is ignored because the word is optional: command arguments may give the bare
  // condition, while a statement passes it with WHERE.
  r.Keyword("WHERE");
  do {
    int column;
    std::string value;
    if (!Column(table, r, &column, error)) return false;
    if (!r.Take('=') || !r.Value(&value)) return Fail(error, "a condition is column='value'");
    // Pairs are added in the order written, with the column already turned into its index.
    out->emplace_back(column, value);
  } while (r.Keyword("AND"));
  if (!r.AtEnd()) return Fail(error, "unexpected text after the condition");
  return true;
}

// col = value [, col = value]...
bool Assignments(const ServiceTable* table, Reader& r, ServiceColumnValues* out, std::string* error) {
  do {
    int column;
    std::string value;
    if (!Column(table, r, &column, error)) return false;
    if (!r.Take('=') || !r.Value(&value)) return Fail(error, "an assignment is column='value'");
    out->emplace_back(column, value);
  } while (r.Take(','));
  return true;
}

bool ValueList(const ServiceTable* table, Reader& r, std::vector<std::string>* out, std::string* error) {
  do {
    std::string value;
    if (!r.Value(&value)) return Fail(error, "a value list holds quoted texts or numbers");
    out->push_back(value);
  } while (r.Take(','));
  // A row has to supply a value for every column, in the table's own order, since no column names
  // are given.
  if (static_cast<int>(out->size()) != table->columnCount)
    return Fail(error, std::string("a row of ") + table->name + " has " + std::to_string(table->columnCount) +
                           " values");
  return true;
}

// Splits at the commas outside quotes; the last part takes the rest.
std::vector<std::string> SplitArgs(const std::string& text, size_t parts) {
  std::vector<std::string> out;
  std::string current;
  bool quoted = false;
  for (char c : text) {
    // A doubled quote flips the state twice, so the text around it still counts as quoted.
    if (c == '\'') quoted = !quoted;
    // Once only the last part is left, commas stay in it. With 2 parts, t,a='1',b='2' gives t and
    // a='1',b='2'.
    if (c == ',' && !quoted && out.size() + 1 < parts) {
      out.push_back(current);
      current.clear();
      continue;
    }
    current.push_back(c);
  }
  // The last part is added even when empty, so a caller finds too few parts only when commas are
  // missing.
  out.push_back(current);
  return out;
}

// The position of the last comma outside quotes, npos when none.
size_t LastComma(const std::string& text) {
  size_t last = std::string::npos;
  bool quoted = false;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\'') quoted = !quoted;
    if (text[i] == ',' && !quoted) last = i;
  }
  return last;
}

std::string Trim(const std::string& text) {
  size_t a = 0, b = text.size();
  while (a < b && IsBlank(text[a])) ++a;
  while (b > a && IsBlank(text[b - 1])) --b;
  return text.substr(a, b - a);
}

bool Table(const std::string& name, const ServiceTable** table, std::string* error) {
  *table = Service_FindTable(Trim(name).c_str());
  if (!*table) return Fail(error, "no table " + Trim(name));
  return true;
}

bool Number(const std::string& text, long* out) {
  std::string t = Trim(text);
  // Nine digits fit a long of any size, so strtol cannot overflow. As only digits pass, a sign is
  // refused and the result is never negative.
  if (t.empty() || t.size() > 9) return false;
  for (char c : t)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  *out = std::strtol(t.c_str(), nullptr, 10);
  return true;
}

// Tries the accepted statements by their first word and refuses all others. It expects an empty
// error text, because some branches use that to tell which step failed.
bool ParseStatement(const std::string& text, ServiceRequest* out, std::string* error) {
  Reader r(text);
  std::string name;
  if (r.Keyword("UPDATE")) {
    out->op = ServiceOp::Update;
    // Table leaves its own message when the name is unknown. An empty error means no name was read
    // at all, so the general message is set instead.
    if (!r.Name(&name) || !Table(name, &out->table, error)) return error->empty() ? Fail(error, "no table") : false;
    if (!r.Keyword("SET")) return Fail(error, "UPDATE needs SET");
    if (!Assignments(out->table, r, &out->assignments, error)) return false;
    // The rest is the condition (WHERE ...); only a one-row table may go without.
    std::string rest = r.Rest();
    // Condition treats WHERE as optional, so its presence is checked here. A throwaway Reader does
    // it, leaving rest whole for Condition.
    if (!Trim(rest).empty() && !Reader(rest).Keyword("WHERE")) return Fail(error, "UPDATE ... SET ... WHERE ...");
    return Condition(out->table, rest, out->table->key == nullptr, &out->where, error);
  }
  if (r.Keyword("INSERT")) {
    out->op = ServiceOp::Insert;
    if (!r.Keyword("INTO") || !r.Name(&name) || !Table(name, &out->table, error))
      return error->empty() ? Fail(error, "INSERT INTO table VALUES(...)") : false;
    if (!r.Keyword("VALUES") || !r.Take('(')) return Fail(error, "INSERT INTO table VALUES(...)");
    if (!ValueList(out->table, r, &out->values, error)) return false;
    if (!r.Take(')') || !r.AtEnd()) return Fail(error, "INSERT INTO table VALUES(...)");
    return true;
  }
  if (r.Keyword("ALTER")) {
    out->op = ServiceOp::Reorder;
    if (!r.Keyword("TABLE") || !r.Name(&name) || !Table(name, &out->table, error))
      return error->empty() ? Fail(error, "ALTER TABLE table ORDER BY column") : false;
    if (!r.Keyword("ORDER") || !r.Keyword("BY")) return Fail(error, "ALTER TABLE table ORDER BY column");
    if (!Column(out->table, r, &out->column, error)) return false;
    // ASC is read only to move past it, as ascending order is what remains when descending is not
    // set.
    if (r.Keyword("DESC")) out->descending = true;
    else r.Keyword("ASC");
    if (!r.AtEnd()) return Fail(error, "ALTER TABLE table ORDER BY column [ASC|DESC]");
    return true;
  }
  return Fail(error, "statement not accepted");
}
}  // namespace

bool Service_ParseCommand(const std::string& command, ServiceRequest* out, std::string* error) {
  *out = ServiceRequest();
  // The request was reset above because the helpers append to its lists; the error is emptied
  // because ParseStatement tests it. After a failure the request may be partly filled, so use it
  // only when true is returned.
  error->clear();
  std::string text = Trim(command);
  if (text == "ping") {
    out->op = ServiceOp::Ping;
    return true;
  }
  size_t open = text.find('(');
  // An empty command has no bracket and stops at the first test, before back() would read from an
  // empty string.
  if (open == std::string::npos || text.back() != ')') return Fail(error, "unknown command");
  const std::string word = text.substr(0, open);
  // Runs from the first bracket to the final one, so inner brackets, as in VALUES(...), stay in
  // the arguments. For f(ab) the length is 5 - 1 - 2 = 2.
  const std::string args = text.substr(open + 1, text.size() - open - 2);

  if (word == "doDivivivizGetEntrySQL") {
    std::vector<std::string> a = SplitArgs(args, 3);
    if (a.size() != 3) return Fail(error, "doDivivivizGetEntrySQL(table,column,condition)");
    if (!Table(a[0], &out->table, error)) return false;
    out->op = ServiceOp::GetEntry;
    out->column = Service_FindColumn(out->table, Trim(a[1]).c_str());
    if (out->column < 0) return Fail(error, "no column " + Trim(a[1]) + " in " + out->table->name);
    // The condition may be empty here, but its comma may not be left out, since three parts are
    // required.
    return Condition(out->table, a[2], true, &out->where, error);
  }
  if (word == "doDivivivizGetEntryFromIndexSQL" || word == "doDivivivizGetSingleEntryIndexSQL") {
    std::vector<std::string> a = SplitArgs(args, 3);
    long column = -1;
    // The part count is tested first, so a[1] is read only when it exists. Number rules out
    // negatives, which leaves just the upper bound to check below.
    if (a.size() != 3 || !Number(a[1], &column)) return Fail(error, word + "(table,column number,...)");
    if (!Table(a[0], &out->table, error)) return false;
    if (column >= out->table->columnCount) return Fail(error, "no such column number");
    out->column = static_cast<int>(column);
    if (word == "doDivivivizGetEntryFromIndexSQL") {
      out->op = ServiceOp::GetFromIndex;
      if (!Number(a[2], &out->row)) return Fail(error, "the row number is a decimal number");
      return true;
    }
    out->op = ServiceOp::GetIndexOf;
    std::string value = Trim(a[2]);
    // Quotes around the value are optional. The length test keeps a lone quote from counting as
    // both the opening and the closing one.
    if (value.size() >= 2 && value.front() == '\'' && value.back() == '\'') value = value.substr(1, value.size() - 2);
    out->text = value;
    return true;
  }
  if (word == "doDivivivizCreateSingleEntrySQL") {
    std::vector<std::string> a = SplitArgs(args, 2);
    if (a.size() != 2) return Fail(error, "doDivivivizCreateSingleEntrySQL(table,values)");
    if (!Table(a[0], &out->table, error)) return false;
    out->op = ServiceOp::Insert;
    Reader r(a[1]);
    if (!ValueList(out->table, r, &out->values, error)) return false;
    if (!r.AtEnd()) return Fail(error, "unexpected text after the values");
    return true;
  }
  if (word == "doDivivivizUpdateSingleEntrySQL") {
    std::vector<std::string> a = SplitArgs(args, 2);
    // The last comma outside quotes parts the assignments from the condition: a='1',b='2',c='3'
    // sets a and b where c is 3. Several conditions must therefore be joined with AND.
    size_t comma = a.size() == 2 ? LastComma(a[1]) : std::string::npos;
    if (comma == std::string::npos) return Fail(error, "doDivivivizUpdateSingleEntrySQL(table,assignment,condition)");
    if (!Table(a[0], &out->table, error)) return false;
    out->op = ServiceOp::Update;
    Reader r(a[1].substr(0, comma));
    if (!Assignments(out->table, r, &out->assignments, error)) return false;
    if (!r.AtEnd()) return Fail(error, "unexpected text after the assignment");
    // An empty condition is refused here for every table, unlike in an UPDATE statement, which
    // lets a table without a key go without one.
    return Condition(out->table, a[1].substr(comma + 1), false, &out->where, error);
  }
  if (word == "doDivivivizDeleteSingleEntrySQL") {
    std::vector<std::string> a = SplitArgs(args, 2);
    if (a.size() != 2) return Fail(error, "doDivivivizDeleteSingleEntrySQL(table,condition)");
    if (!Table(a[0], &out->table, error)) return false;
    out->op = ServiceOp::Delete;
    // The condition is required, so a delete that names no rows is refused.
    return Condition(out->table, a[1], false, &out->where, error);
  }
  if (word == "doDivivivizGetTextFromSQL") {
    out->op = ServiceOp::GetText;
    // The whole argument is the key: commas and quotes in it are kept, and only the blanks around
    // it go.
    out->text = Trim(args);
    if (out->text.empty()) return Fail(error, "doDivivivizGetTextFromSQL(key)");
    return true;
  }
  // The statement is passed on unsplit, as its commas belong to its own lists.
  if (word == "doDivivivizSqlQuery") return ParseStatement(args, out, error);
  return Fail(error, "unknown command " + word);
}
