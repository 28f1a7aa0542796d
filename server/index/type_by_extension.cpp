/*
 * Finds a file's kind by its lower-cased extension, and looks at its bytes only when the table has
 * no match. A known extension therefore wins over the contents: a "txt" file holding NUL bytes is
 * still TEXT.
 */
#include "server/index/type_by_extension.h"

#include <array>
#include <cctype>
#include <string>

namespace ferret {
namespace {

struct ExtensionEntry {
  const char* extension;
  DocumentKind kind;
};

// The values after the type name are text, indexed and markup, in that order.
constexpr DocumentKind kText{"TEXT", true, true, false};
constexpr DocumentKind kHtml{"HTML", true, true, true};
constexpr DocumentKind kBinary{"BINARY", false, false, false};

// Extensions are written in lower case and without the dot, because typeByExtension compares them
// exactly with what lowerExtension returns.
constexpr std::array kExtensions{
    ExtensionEntry{"txt", kText},  ExtensionEntry{"text", kText},  ExtensionEntry{"asc", kText},
    ExtensionEntry{"md", kText},   ExtensionEntry{"rst", kText},   ExtensionEntry{"c", kText},
    ExtensionEntry{"h", kText},
    ExtensionEntry{"cc", kText},   ExtensionEntry{"cpp", kText},   ExtensionEntry{"py", kText},
    ExtensionEntry{"sh", kText},   ExtensionEntry{"pl", kText},    ExtensionEntry{"el", kText},
    ExtensionEntry{"lisp", kText}, ExtensionEntry{"tex", kText},
    ExtensionEntry{"htm", kHtml},  ExtensionEntry{"html", kHtml},
    ExtensionEntry{"ps", {"PS", true, false, false}},   ExtensionEntry{"eps", {"PS", true, false, false}},
    ExtensionEntry{"pdf", {"PDF", false, false, false}},
    ExtensionEntry{"gif", {"GIF", false, false, false}},
    ExtensionEntry{"jpg", {"JPEG", false, false, false}}, ExtensionEntry{"jpeg", {"JPEG", false, false, false}},
    ExtensionEntry{"png", {"PNG", false, false, false}},
    ExtensionEntry{"tif", {"TIFF", false, false, false}}, ExtensionEntry{"tiff", {"TIFF", false, false, false}},
    ExtensionEntry{"dvi", {"DVI", false, false, false}},
    ExtensionEntry{"src", {"WSRC", true, true, false}},
};

// Only the last path component counts, so "docs.v2/README" has no extension, and "a.tar.GZ" gives
// "gz". A trailing dot gives an empty string, which matches no entry.
std::string lowerExtension(std::string_view fileName) {
  const std::size_t slash = fileName.find_last_of('/');
  const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
  const std::size_t dot = base.find_last_of('.');
  // A leading dot names a hidden file, not an extension.
  if (dot == std::string_view::npos || dot == 0)
    return {};
  std::string extension(base.substr(dot + 1));
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}

// Bytes from 0x80 up are not counted, so UTF-8 text outside ASCII is not held against a file.
bool isControlByte(unsigned char byte) {
  return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\f' && byte != '\r';
}

}  // namespace

bool looksLikeText(std::string_view bytes) {
  std::size_t controls = 0;
  for (char c : bytes) {
    if (c == '\0')
      return false;
    if (isControlByte(static_cast<unsigned char>(c)))
      ++controls;
  }
  // Multiplying avoids the rounding of a division: of 4096 bytes, 128 controls pass and 129 fail.
  // Below 32 bytes a single control fails, while empty input passes and so becomes TEXT when the
  // extension is unknown.
  return controls * kTextSniffRatio <= bytes.size();
}

DocumentKind typeByExtension(std::string_view fileName, std::string_view leadingBytes) {
  const std::string extension = lowerExtension(fileName);
  for (const ExtensionEntry& entry : kExtensions)
    if (extension == entry.extension)
      return entry.kind;
  return looksLikeText(leadingBytes) ? kText : kBinary;
}

}  // namespace ferret
