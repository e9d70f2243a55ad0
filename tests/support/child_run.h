// Running a piece of a test in a child process of its own, for what a
// library reads once per process (Mesa reads MESA_EXTENSION_OVERRIDE once).
// The child reports its findings as "key value" lines on a pipe.
#pragma once
#include <cstdio>
#include <functional>
#include <map>
#include <string>

// Runs body in a child with MESA_EXTENSION_OVERRIDE set to extensionOverride
// (unset for an empty text) and returns the child's "key value" lines as a
// map (a line without a space maps to an empty text); "exit" holds the
// child's exit status, -1 when it did not exit normally.
std::map<std::string, std::string> RunInChild(const std::string& extensionOverride,
                                              const std::function<void(FILE* out)>& body);
