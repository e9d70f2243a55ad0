/*
 * Builds and destroys two engine strings together through defaulted members.
 */
#include "core/text/string_pair.h"

core_cStringPair::core_cStringPair() = default;
core_cStringPair::~core_cStringPair() = default;
