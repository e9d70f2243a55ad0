/*
 * Holds the failure keys and turns a key into text to show; a null key gives an empty string.
 */
#include "game/stats/failure_reasons.h"

#include "scene/resources/dictionary.h"

const char* const kVivarReasonNoService = "ERR_38";
const char* const kVivarReasonRecordUnread = "ERR_39";
const char* const kVivarReasonRankings = "ERR_40";

const char* vivar_DicoTextOrKey(const char* key) {
  const char* text = key ? core_DicoGetText(key) : nullptr;
  return text ? text : (key ? key : "");
}
