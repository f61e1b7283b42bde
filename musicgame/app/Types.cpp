/*
 * Turns the character, instrument and genre enums into text and maps one to another. The three
 * ToString overloads share one bounds-checked name lookup, and the Utils lookups scan one constant
 * table whose rows tie a character to its instrument and genre. Nothing here changes at run time,
 * so the calls need no order.
 */
#include "musicgame/app/Types.h"

#include <array>

namespace Tessant::Gnombles {

namespace {

struct CharacterRow {
  GnombleType gnomble;
  InstrumentType instrument;
  GenreType genre;
};

// Each character and each instrument stands in one row only, so the lookups work in both
// directions and the first match is the sole one. Genres repeat: Pop has four rows.
constexpr std::array<CharacterRow, 8> kCharacters{{
    {GnombleType::Tovrin, InstrumentType::Harmonica, GenreType::Pop},
    {GnombleType::Parsko, InstrumentType::Keytar, GenreType::Pop},
    {GnombleType::Zandel, InstrumentType::ElectricBass, GenreType::Funk},
    {GnombleType::Orbisk, InstrumentType::Microphone, GenreType::Pop},
    {GnombleType::Wenlo, InstrumentType::AcousticGuitar, GenreType::Country},
    {GnombleType::Elgarod, InstrumentType::TurnTable, GenreType::Techno},
    {GnombleType::Lumiva, InstrumentType::Ukulele, GenreType::Pop},
    {GnombleType::Ismira, InstrumentType::ElectricGuitar, GenreType::Rock},
}};

// The enum value is used as the index, so each name array must keep the order of its enum, with
// None at 0. ElectricBass is 2 and gives names[2]; 9 or -1 falls outside the nine instrument names
// and gives "None".
template <size_t N>
std::string NameOf(int value, const std::array<const char*, N>& names) {
  return value >= 0 && value < static_cast<int>(N) ? names[static_cast<size_t>(value)] : "None";
}

}  // namespace

std::string ToString(GnombleType type) {
  static constexpr std::array<const char*, 9> names{"None",  "Tovrin",  "Parsko", "Zandel", "Orbisk",
                                                    "Wenlo", "Elgarod", "Lumiva", "Ismira"};
  return NameOf(static_cast<int>(type), names);
}

std::string ToString(InstrumentType type) {
  static constexpr std::array<const char*, 9> names{"None",     "AcousticGuitar", "ElectricBass",
                                                    "ElectricGuitar", "Harmonica", "Keytar",
                                                    "Microphone",     "TurnTable", "Ukulele"};
  return NameOf(static_cast<int>(type), names);
}

std::string ToString(GenreType type) {
  static constexpr std::array<const char*, 6> names{"None", "Pop", "Techno", "Country", "Funk", "Rock"};
  return NameOf(static_cast<int>(type), names);
}

InstrumentType Utils::FromGnombleToInstrument(GnombleType gnomble) {
  for (const CharacterRow& row : kCharacters)
    if (row.gnomble == gnomble) return row.instrument;
  return InstrumentType::None;
}

GnombleType Utils::FromInstrumentToGnomble(InstrumentType instrument) {
  for (const CharacterRow& row : kCharacters)
    if (row.instrument == instrument) return row.gnomble;
  return GnombleType::None;
}

GenreType Utils::GetGenreType(InstrumentType instrument) {
  for (const CharacterRow& row : kCharacters)
    if (row.instrument == instrument) return row.genre;
  return GenreType::None;
}

// Goes by way of the instrument: Lumiva gives Ukulele, which gives Pop. An unmatched character
// becomes InstrumentType::None, which has no row and so ends as GenreType::None.
GenreType Utils::GetGenreType(GnombleType gnomble) { return GetGenreType(FromGnombleToInstrument(gnomble)); }

}  // namespace Tessant::Gnombles
