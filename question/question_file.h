#pragma once
// Question files ("*.qst"): a question's words, Max Docs, results and sources.
//
// Written with CR LF line ends; read with CR LF and LF alike. Numbers are
// decimal ASCII unless said otherwise.
//
//   <query>                            at most 127 characters, may be empty
//   <max docs>                         at most 2 characters, may be empty
//   <N><blank>                         the entry count, no line end: the next
//                                      line's text continues this line
//   N times, one result entry:
//     <server> <port> <database> <type>          one blank between them
//     <headline>                                 the display line
//     <id size> <b1> <b2> ... <bn> <blank><size>  each id byte in lower-case
//                                      hex followed by a blank; bytes 00-7F
//                                      as 0-7f, bytes 80-FF as their 16-bit
//                                      signed value ff80-ffff
//   <source name>                      one per line, ascending, to the end
//
// Example (one entry with id 41 80 07 and size 1532, two sources):
//
//   graphics hardware
//   40
//   1 hostname 210 images TEXT
//   1000 Framebuffer notes
//   3 41 ff80 7  1532
//   images
//   papers
//
// The four fields must be non-empty words without blanks to read back; an
// empty type is written as TEXT. A line break inside a written text would
// split the file's structure, so the writer turns CR and LF inside texts
// into blanks.
//
// The reader never reads past what the file holds and keeps what it could
// read:
// - query and Max Docs are whole lines cut to their limits; a file that ends
//   before its second line yields -1 after keeping what was read;
// - an entry is its three lines: a fields line of exactly four words (each
//   cut to kQuestionWordLimit characters), the headline (leading blanks
//   dropped, cut to kQuestionHeadlineLimit), and an id line of the id size,
//   that many hex numbers and the document size, nothing else; the last
//   entry's id line needs no line end;
// - the low 8 bits of each hex number are one id byte, so both spellings of a
//   byte read back the same;
// - three lines that make no entry are a damaged entry when their first line
//   holds four words or their third begins with a number: it is dropped and
//   the next entry is read, so no piece of it becomes a source name; the
//   file's name and the number dropped are shown with showErrorBox. Lines
//   that look like neither end the entries (an entry count larger than the
//   entries present) and are read as the source names. documentCount is the
//   number of entries kept;
// - source names are cut to kQuestionNameLimit; a source name line without a
//   line end (the last line) is dropped, and so is an empty line;
// - at most kQuestionFileLimit bytes are read.

#include <cstddef>

#include "question/question_data.h"

namespace ferret {

inline constexpr std::size_t kQuestionWordLimit = 127;
inline constexpr std::size_t kQuestionHeadlineLimit = 1023;
inline constexpr std::size_t kQuestionNameLimit = 127;
inline constexpr std::size_t kQuestionFileLimit = 16 * 1024 * 1024;

/// Writes question to path, replacing an old file only once the new one is
/// complete. On failure shows "Error opening file '<path>'" with showErrorBox
/// and returns -1 (an old file stays as it was); 0 on success.
int writeQuestionFile(const char* path, const QuestionData& question);

/// Fills question's query, Max Docs text, documentCount, resultEntries and
/// selectedSources from path (meant for a new question; resultLines are left
/// to rebuildResultLines). 0 on success; -1 when the file cannot be opened
/// (after "Error opening file '<path>'") or ends before its second line.
int readQuestionFile(const char* path, QuestionData& question);

}  // namespace ferret
