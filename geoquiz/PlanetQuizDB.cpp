/*
 * Turns continents and questions into readable text, with ContinentCode supplying the continent's
 * line in ToString.
 */
#include "geoquiz/PlanetQuizDB.h"

namespace vta::Planet {

const char* ContinentCode(Continents continent) {
  switch (continent) {
    case Continents::EU: return "EU";
    case Continents::AS: return "AS";
    case Continents::NA: return "NA";
    case Continents::AF: return "AF";
    case Continents::OC: return "OC";
    case Continents::SA: return "SA";
    case Continents::ALL: return "ALL";
  }
  // Reached for a number outside the enum, which the data can hold because enums are stored as
  // integers; it then reads as "ALL" instead of leaving the function without a value.
  return "ALL";
}

std::string Question::ToString() const {
  std::string out = "ID: " + Id + "\nInfoID: " + InfoId + "\nContinentType: " + ContinentCode(ContinentType) +
                    "\nImage: " + Image + "\npriorityQuestion: " + (priorityQuestion ? "True" : "False") +
                    "\nText: " + Text + "\nAnswers:\n";
  for (const Answer& answer : Answers)
    out += "- ID: " + answer.Id + "\n- IsValid: " + (answer.IsValid ? "True" : "False") + "\n- Text: " + answer.Text + "\n";
  return out;
}

}  // namespace vta::Planet
