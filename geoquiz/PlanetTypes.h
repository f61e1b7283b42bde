#pragma once
// The quiz's enumerations. Their integer values are stored in the quiz's data files and must not change.

namespace vta::Planet {

enum class Continents { EU = 0, AS = 1, NA = 2, AF = 3, OC = 4, SA = 5, ALL = 6 };
enum class TerrainType { Land = 0, Water = 1 };

// Which screen is up.
enum class PlanetUIState { Intro = 0, Planet = 1, Question = 2, Restart = 3 };
// Why that screen is up. QuestionInfo is part of the vocabulary but never set.
enum class PlanetGameState { None = 0, NewGame = 1, Resume = 2, QuestionInfo = 3, Question = 4 };
// What the mascot should do.
enum class PlanetMascotState { Idle = 0, Talk = 1, Shut = 2, Jump = 3, Sleep = 4, Wave = 5, Blink = 6, Spaceship = 7 };

// The quiz's own store ids.
enum class VTStoreType { PlanetStore = 0 };

enum class VehicleType { Car = 0, Boat = 1, Airplane = 2 };

// The last gesture kind of the globe camera.
enum class CameraState { Scroll = 0, Zoom = 1 };

// "EU", "AS", ... "ALL".
const char* ContinentCode(Continents continent);

}  // namespace vta::Planet
