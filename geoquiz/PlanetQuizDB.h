#pragma once
// The quiz's authored records: one quiz database per language, the country table and the tour's route.
// They are read from the quiz's data files (declared fields, enums as integers).

#include <memory>
#include <string>
#include <vector>

#include "engine/io/Json.h"
#include "engine/math/Math.h"
#include "geoquiz/PlanetTypes.h"

namespace vta::Planet {

struct Answer {
  std::string Id;
  // An answer with empty text is not shown.
  std::string Text;
  // The correct answer.
  bool IsValid = false;
  VTA_FIELDS(Id, Text, IsValid)
};

struct Question {
  std::string Id;
  // The info shown with the question; empty for none.
  std::string InfoId;
  Continents ContinentType = Continents::EU;
  // Authored: the URL of a picture that is downloaded. Generated: the file name of a flag picture.
  std::string Image;
  // Asked before the other authored questions of its continent.
  bool priorityQuestion = false;
  std::string Text;
  std::vector<Answer> Answers;
  VTA_FIELDS(Id, InfoId, ContinentType, Image, priorityQuestion, Text, Answers)

  // The fields one per line, for logs.
  std::string ToString() const;
};

struct Region {
  Continents ContinentType = Continents::EU;
  std::vector<Question> Questions;
  VTA_FIELDS(ContinentType, Questions)
};

struct QuestionInfo {
  std::string Id;
  std::string Info;
  VTA_FIELDS(Id, Info)
};

// A template of generated questions; the one with Id "0" asks which country a flag belongs to.
struct QuestionEntry {
  std::string Id;
  std::string Question;
  VTA_FIELDS(Id, Question)
};

// A country from which generated questions are made.
struct AnswerEntry {
  std::string Id;
  std::string Country;
  // Kept with the country; no question asks it.
  std::string Capital;
  // File name of the flag picture.
  std::string Flag;
  Continents GeoZone = Continents::EU;
  VTA_FIELDS(Id, Country, Capital, Flag, GeoZone)
};

struct PlanetQuizDB {
  std::vector<Region> Regions;
  std::vector<QuestionInfo> Infos;
  std::vector<QuestionEntry> Questions;
  std::vector<AnswerEntry> Answers;
  std::string CustomPrefixId = "999999999";
  VTA_FIELDS(Regions, Infos, Questions, Answers, CustomPrefixId)
};
using PlanetQuizDBPtr = std::shared_ptr<PlanetQuizDB>;

struct LanguageDatabase {
  // Lower case: "en", "en-us", ...
  std::string LanguageCode;
  PlanetQuizDBPtr QuizDb;
};

// The question being asked.
struct QuestionData {
  Planet::Question Question;
  // None for a generated question or an authored one without info.
  std::shared_ptr<QuestionInfo> Info;
  // True for an authored question (its picture is downloaded), false for a generated one.
  bool Remote = false;
};

struct CountryInfo {
  // As the host reports it; matched ignoring case.
  std::string Code;
  float Latitude = 0;
  float Longitude = 0;
  VTA_FIELDS(Code, Latitude, Longitude)
};

struct PlanetCountriesDB {
  std::vector<CountryInfo> Info;
  VTA_FIELDS(Info)
};

// JSON-shaped twins of the authored part of a quiz database and of the country table.
struct PlanetQuizDBJSON {
  std::vector<Region> Regions;
  std::vector<QuestionInfo> Infos;
  VTA_FIELDS(Regions, Infos)
};
struct PlanetCountriesDBInput {
  std::vector<CountryInfo> Info;
  VTA_FIELDS(Info)
};

struct RouteWaypoint {
  // Latitude, longitude in degrees.
  engine::Vector2 Coordinate;
  // World position on the globe's surface at the coordinate.
  engine::Vector3 Position;
  engine::Vector3 Normal;
  TerrainType Terrain = TerrainType::Land;
  VTA_FIELDS(Coordinate, Position, Normal, Terrain)
};

struct PlanetRouteSegmentData {
  // Equal to the segment's position in the route; the segment after the last is the first.
  int Id = 0;
  std::string SegmentName;
  // The stop at the start of the segment (latitude, longitude).
  engine::Vector2 PointA;
  engine::Vector2 PointB;
  engine::Vector2 ControlPointA;
  engine::Vector2 ControlPointB;
  // Segments at least this long (world units, first to last waypoint) are flown.
  float MinDistanceAirplane = 0;
  Continents Continent = Continents::EU;
  std::vector<RouteWaypoint> Waypoints;
  VTA_FIELDS(Id, SegmentName, PointA, PointB, ControlPointA, ControlPointB, MinDistanceAirplane, Continent,
             Waypoints)
};

struct PlanetDataContainer {
  std::vector<PlanetRouteSegmentData> PlanetRoute;
  VTA_FIELDS(PlanetRoute)
};

}  // namespace vta::Planet
