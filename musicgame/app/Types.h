#pragma once
// The music game's characters, their instruments and the instruments' genres. The values are saved and
// compared as integers; the member names are the texts of analytics labels.

#include <string>

namespace Tessant::Gnombles {

enum class GnombleType { None = 0, Tovrin = 1, Parsko = 2, Zandel = 3, Orbisk = 4, Wenlo = 5, Elgarod = 6, Lumiva = 7, Ismira = 8 };
enum class InstrumentType {
  None = 0,
  AcousticGuitar = 1,
  ElectricBass = 2,
  ElectricGuitar = 3,
  Harmonica = 4,
  Keytar = 5,
  Microphone = 6,
  TurnTable = 7,
  Ukulele = 8
};
enum class GenreType { None = 0, Pop = 1, Techno = 2, Country = 3, Funk = 4, Rock = 5 };

// The member name ("None" for a value outside the enumeration).
std::string ToString(GnombleType type);
std::string ToString(InstrumentType type);
std::string ToString(GenreType type);

// The character table: each character plays one instrument of one genre. None and every value outside
// 1 to 8 map to None.
class Utils {
 public:
  static InstrumentType FromGnombleToInstrument(GnombleType gnomble);
  static GnombleType FromInstrumentToGnomble(InstrumentType instrument);
  static GenreType GetGenreType(InstrumentType instrument);
  static GenreType GetGenreType(GnombleType gnomble);
};

}  // namespace Tessant::Gnombles
