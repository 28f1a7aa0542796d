#pragma once
// The readable text of an HTML document, for indexing and for its headline.
//
// Tags ("<" up to the next ">") and comments ("<!--" up to "-->") become a
// blank; the contents of script and style elements are dropped; the entities
// &amp; &lt; &gt; &quot; &apos; and &nbsp; become their characters and every
// other "&name;" or "&#number;" a blank. An unterminated tag or comment runs
// to the end of the text.

#include <optional>
#include <string>
#include <string_view>

namespace ferret {

/// The text of markup with tags, comments and entities handled as above.
std::string stripMarkup(std::string_view markup);

/// The text between <title> and </title> (any case), if the document has one.
std::optional<std::string> markupTitle(std::string_view markup);

}  // namespace ferret
