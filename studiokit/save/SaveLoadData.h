#pragma once
// The base of every record a studio module saves. A record is stored as the JSON of its declared fields
// with its `id` first, and loaded back by overwriting the fields that a stored text carries, matched by id.
//
// A record derives from SaveLoadRecord, names its full class name and declares its fields:
//
//   struct LockableSong : SaveLoadRecord<LockableSong> {
//     static constexpr const char* FullClassName = "Tessant.Gnombles.LockableSong";
//     using SaveLoadRecord::SaveLoadRecord;
//     bool isLocked = true;
//     VTA_FIELDS(isLocked)
//   };
//
// and its class is made known once with SaveLoadData::RegisterClass<LockableSong>(), so a stored chunk's
// class name resolves to it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/Json.h"

namespace Tessant::StudioKit {

class SaveLoadData;

// A record class known by its full name: makes a new record of that class.
struct SaveDataClass {
  std::string fullName;
  std::function<std::unique_ptr<SaveLoadData>()> make;
};

class SaveLoadData {
 public:
  explicit SaveLoadData(std::string id) : id(std::move(id)) {}
  virtual ~SaveLoadData() = default;

  // The record's key.
  std::string id;
  const std::string& Id() const { return id; }

  // The record's child records; none.
  virtual std::vector<SaveLoadData*> DataList() { return {}; }
  // The full name (namespace and class) written with the record.
  virtual std::string ClassTypeName() const = 0;
  // The record's JSON text, `id` first.
  virtual std::string ToJson() const = 0;
  // Overwrites the fields that `text` carries; the others keep their values. Throws engine::JsonError when
  // the text is not a JSON object.
  virtual void OverwriteFromJson(std::string_view text) = 0;

  // This record when its id equals `id`, else null.
  SaveLoadData* GetDataById(const std::string& id);
  // Appends the record's JSON text.
  void Save(std::vector<std::string>& saveList) const;
  // For each text: reads it as a new record of `loadType` and, when that one's id is this record's,
  // overwrites this record from the text. Throws engine::JsonError on a text that is not a record.
  void Load(const SaveDataClass& loadType, const std::vector<std::string>& loadList);

  // The class registry (by full name).
  template <class T>
  static void RegisterClass() {
    RegisterClass(SaveDataClass{T::FullClassName, [] { return std::unique_ptr<SaveLoadData>(new T(std::string())); }});
  }
  static void RegisterClass(SaveDataClass type);
  // The class of that full name, or null.
  static const SaveDataClass* FindClass(const std::string& fullName);
};

// The JSON form of a record from its declared fields. A record that extends another record names it as
// `Base` and lists the base's fields first in its own VTA_FIELDS.
template <class Derived, class Base = SaveLoadData>
class SaveLoadRecord : public Base {
 public:
  using Base::Base;

  std::string ClassTypeName() const override { return Derived::FullClassName; }

  std::string ToJson() const override {
    engine::JsonWriter w;
    w.BeginObject();
    w.Key("id");
    w.String(this->id);
    engine::json::FieldWriter fields{w};
    const_cast<Derived&>(static_cast<const Derived&>(*this)).Fields(fields);
    w.EndObject();
    return w.Take();
  }

  void OverwriteFromJson(std::string_view text) override {
    const engine::JsonNode n = engine::JsonNode::Parse(text);
    if (!n.IsObject()) throw engine::JsonError("a saved record is not a JSON object");
    engine::json::FieldReader fields{n};
    fields("id", this->id);
    static_cast<Derived&>(*this).Fields(fields);
  }
};

// What hands the manager its records.
class ISaveLoadRoot {
 public:
  virtual ~ISaveLoadRoot() = default;
  virtual std::vector<SaveLoadData*> GetData() = 0;
};

}  // namespace Tessant::StudioKit
