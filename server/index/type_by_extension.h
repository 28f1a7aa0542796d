#pragma once
// The document type a file is served as, from its file name's extension.
//
//   extension                          type    text  indexed
//   txt text asc md rst                TEXT    yes   yes
//   c h cc cpp py sh pl el lisp tex    TEXT    yes   yes
//   htm html                           HTML    yes   yes (tags dropped)
//   ps eps                             PS      yes   no
//   pdf                                PDF     no    no
//   gif                                GIF     no    no
//   jpg jpeg                           JPEG    no    no
//   png                                PNG     no    no
//   tif tiff                           TIFF    no    no
//   dvi                                DVI     no    no
//   src                                WSRC    yes   yes
//   (none or unknown)                  TEXT when the first bytes look like
//                                      text, otherwise BINARY (not indexed)
//
// Extensions are compared without regard to case. "Looks like text": no NUL
// byte and at most one byte in kTextSniffRatio below 0x20 other than tab,
// line feed, form feed and carriage return, within the first bytes.

#include <cstddef>
#include <string_view>

namespace ferret {

/// How many leading bytes of a file the type guess and the headline look at.
inline constexpr std::size_t kLeadingBytes = 4096;
/// At most one control byte in this many for a file to count as text.
inline constexpr std::size_t kTextSniffRatio = 32;

/// The served type of a file, and what the server does with it.
struct DocumentKind {
  const char* type;  // the name sent in the type list, e.g. "TEXT"
  bool text;         // readable text: headline from its first line
  bool indexed;      // its words go into the index
  bool markup;       // HTML: tags are dropped before indexing and for the headline
};

/// The kind of the file named fileName whose first bytes are leadingBytes.
DocumentKind typeByExtension(std::string_view fileName, std::string_view leadingBytes);

/// True when bytes look like text (rule above).
bool looksLikeText(std::string_view bytes);

}  // namespace ferret
