#include "server/database_search.h"

#include "server/weighted_query.h"

namespace ferret {

std::vector<ScoredDocument> searchDatabase(const Database& database, std::string_view question,
                                           const std::vector<std::string>& relevantIds, std::size_t maximum) {
  std::vector<WeightedWord> query = questionQuery(database.index, question);
  for (const std::string& id : relevantIds)
    if (const auto number = database.documents.find(id))
      addFeedback(database.index, *number, query);
  return rankDocuments(database.index, query, maximum);
}

}  // namespace ferret
