#pragma once
// A search of one database: the question's words plus relevance feedback
// from the documents the client sent as relevant, ranked by the scorer.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "server/database.h"
#include "server/scorer.h"

namespace ferret {

/// The best documents of database for question, at most maximum of them.
/// relevantIds name documents whose words are added as feedback; ids that
/// the database does not hold (the catalogue's included) are ignored.
std::vector<ScoredDocument> searchDatabase(const Database& database, std::string_view question,
                                           const std::vector<std::string>& relevantIds, std::size_t maximum);

}  // namespace ferret
