// The test service's command parser on arbitrary text: a command is either
// refused with a reason or gives a request whose table, columns and values
// are all in range of the fixed schema.
#include <cstdint>
#include <string>

#include "service_command.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  ServiceRequest request;
  std::string error;
  if (!Service_ParseCommand(text, &request, &error)) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  if (request.op == ServiceOp::Ping || request.op == ServiceOp::GetText) return 0;
  const ServiceTable* table = request.table;
  if (!table) __builtin_trap();
  auto inRange = [table](int column) { return column >= 0 && column < table->columnCount; };
  if ((request.op == ServiceOp::GetEntry || request.op == ServiceOp::GetFromIndex ||
       request.op == ServiceOp::GetIndexOf || request.op == ServiceOp::Reorder) &&
      !inRange(request.column))
    __builtin_trap();
  for (const auto& a : request.assignments)
    if (!inRange(a.first)) __builtin_trap();
  for (const auto& w : request.where)
    if (!inRange(w.first)) __builtin_trap();
  if (request.op == ServiceOp::Insert && static_cast<int>(request.values.size()) != table->columnCount) __builtin_trap();
  return 0;
}
