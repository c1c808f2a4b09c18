// Operation records from JSON: one record's parameters ({"light": 10, ...}) or a whole history
// ([{"type": 10, "params": {...}}, ...]). Keys follow the record's field order; colours are
// 0x00BBGGRR as numbers or "0x..." strings; a mask shape is {"tool", "mode", "points": [[x, y]]}.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Json.h"
#include "editor/ops/Records.h"

namespace vlm::edit {

constexpr std::size_t kMaxHistoryRecords = 10000;
constexpr std::size_t kMaxMaskShapes = 1000;

// The record of a type from its parameter object; unknown keys and values of the wrong kind are
// errors, missing keys keep the record's defaults.
std::optional<OperationRecord> recordFromJson(int type, const JsonValue& params, std::string& error);
std::optional<OperationRecord> recordFromParamsText(int type, std::string_view text, std::string& error);
// A history: an array of {"type": id or item text, "params": {...}, "step": n (optional)}.
std::optional<std::vector<OperationRecord>> historyFromText(std::string_view text, std::string& error);

}  // namespace vlm::edit
