#include <cstring>

#include "app/checked_memory.h"
#include "protocol/wais_info_records.h"
#include "protocol/wais_tags.h"

namespace ferret {
namespace {

constexpr int kInitTextCount = 4;

bool isInitText(std::int32_t tag) {
  return tag >= static_cast<std::int32_t>(tags::kInitFirstText) &&
         tag < static_cast<std::int32_t>(tags::kInitFirstText) + kInitTextCount;
}

// A text sent twice keeps the later one; the earlier is freed, not leaked.
const std::uint8_t* decodeInitText(char*& text, const std::uint8_t* position, const std::uint8_t* end) {
  char* decoded = nullptr;
  position = decodeStringField(decoded, position, end);
  if (position != nullptr) {
    releaseMemory(text);
    text = decoded;
  }
  return position;
}

const std::uint8_t* decodeInitField(InitResponseInfo* info, const std::uint8_t* position,
                                    const std::uint8_t* end) {
  const std::int32_t tag = peekTag(position, end);
  if (tag == static_cast<std::int32_t>(tags::kChunkType))
    return decodeNumberField(info->firstNumber, position, end);
  if (tag == static_cast<std::int32_t>(tags::kInitSecondNumber))
    return decodeNumberField(info->secondNumber, position, end);
  if (isInitText(tag))
    return decodeInitText(info->texts[tag - static_cast<std::int32_t>(tags::kInitFirstText)], position, end);
  return nullptr;
}

}  // namespace

InitResponseInfo* buildInitResponseInfo(std::int32_t firstNumber, std::int32_t secondNumber, char* text102,
                                        char* text103, char* text104, char* text105) {
  auto* info = static_cast<InitResponseInfo*>(checkedAlloc(sizeof(InitResponseInfo)));
  info->firstNumber = firstNumber;
  info->secondNumber = secondNumber;
  info->texts[0] = text102;
  info->texts[1] = text103;
  info->texts[2] = text104;
  info->texts[3] = text105;
  return info;
}

void releaseInitResponseInfo(InitResponseInfo* info) {
  if (info == nullptr)
    return;
  for (char* text : info->texts)
    releaseMemory(text);
  releaseMemory(info);
}

std::uint8_t* encodeInitResponseInfo(const InitResponseInfo* info, std::uint8_t* position, SpaceLeft& spaceLeft) {
  if (info == nullptr)
    return position;
  std::uint8_t* const start = position;
  int reserve = 0;
  position = reserveCompoundField(tags::kWaisInformation, kInitResponseInfoMaximum, start, spaceLeft, reserve);
  position = encodeNumberField(info->firstNumber, tags::kChunkType, position, spaceLeft);
  position = encodeNumberField(info->secondNumber, tags::kInitSecondNumber, position, spaceLeft);
  for (int i = 0; i < kInitTextCount; ++i)
    position = encodeStringField(info->texts[i], tags::kInitFirstText + static_cast<std::uint32_t>(i), position,
                                 spaceLeft);
  if (position == nullptr)
    return nullptr;
  return closeCompoundField(tags::kWaisInformation, static_cast<std::int32_t>(position - start), reserve, start,
                            spaceLeft);
}

const std::uint8_t* decodeInitResponseInfo(InitResponseInfo*& info, const std::uint8_t* position,
                                           const std::uint8_t* end) {
  info = nullptr;
  std::uint32_t tag = 0;
  std::uint32_t length = 0;
  position = decodeFieldHeader(tag, length, position, end);
  if (position == nullptr)
    return nullptr;
  const std::uint8_t* const fieldEnd = position + length;
  InitResponseInfo* draft =
      buildInitResponseInfo(kAbsentNumber, kAbsentNumber, nullptr, nullptr, nullptr, nullptr);
  while (position != nullptr && position < fieldEnd)
    position = decodeInitField(draft, position, fieldEnd);
  if (position == nullptr) {
    releaseInitResponseInfo(draft);
    return nullptr;
  }
  info = draft;
  return position;
}

}  // namespace ferret
