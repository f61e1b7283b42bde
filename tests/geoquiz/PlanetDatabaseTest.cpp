// The child's progress file: its exact bytes, its life through a tour and a restart, and a damaged file.

#include <gtest/gtest.h>

#include "engine/io/Files.h"
#include "geoquiz/PlanetDatabase.h"
#include "tests/support/EngineFixture.h"

namespace vta::Planet {
namespace {

// Paths are built from DataDir(), which the base fixture supplies, so each helper works only
// inside a running test. The tests compare the raw text of the file and not a parsed form, which
// makes key order, quoting and the absence of spaces part of the format they hold fixed.
class PlanetDatabaseTest : public test::EngineFixture {
 protected:
  std::string Folder() const { return DataDir() + "/ContentManager/Planet/7"; }
  std::string File() const { return Folder() + "/db.json"; }
  std::string Read() const { return engine::Files::ReadText(File()).value_or("<none>"); }
};

TEST_F(PlanetDatabaseTest, ANewChildGetsTheFolderAndTheDefaultFileAtOnce) {
  PlanetDatabase db(Folder());
  // Nothing here creates the folder or calls SaveToDisk, so this one call must do both when it
  // finds no file.
  db.LoadOrCreateProgress();
  EXPECT_EQ(Read(),
            R"({"m_StartWp":0,"m_CurrentWp":0,"m_AnsweredRemoteQuestions":[],"m_AnsweredLocalQuestions":[],"m_Finished":false})");
}

TEST_F(PlanetDatabaseTest, ProgressSurvivesARestartByteForByte) {
  const std::string expected =
      R"({"m_StartWp":3,"m_CurrentWp":5,"m_AnsweredRemoteQuestions":["eu1","as2"],"m_AnsweredLocalQuestions":["99999999908"],"m_Finished":true})";
  {
    // The inner block destroys this database before the file is read again, so the second one can
    // get its values from disk alone.
    PlanetDatabase db(Folder());
    db.LoadOrCreateProgress();
    db.SetStartWp(3);
    db.SetCurrentWp(5);
    db.RegisterAnsweredRemoteQuestion("eu1");
    db.RegisterAnsweredRemoteQuestion("as2");
    // A repeated id must leave the list as it was, in order of first answer: two remote ids plus
    // one local id make the total of 3 below.
    db.RegisterAnsweredRemoteQuestion("eu1");
    // The id consists of digits but is stored as a quoted string; as a number, 99999999908 would
    // not fit in 32 bits.
    db.RegisterAnsweredLocalQuestion("99999999908");
    db.SetFinished(true);
    EXPECT_EQ(db.TotalAnsweredQuestions(), 3);
    db.SaveToDisk();
  }
  EXPECT_EQ(Read(), expected);
  PlanetDatabase again(Folder());
  again.LoadOrCreateProgress();
  // Saving straight after loading shows up any field that loading drops, reorders or converts,
  // because the text must come out the same a second time.
  again.SaveToDisk();
  EXPECT_EQ(Read(), expected);
  EXPECT_TRUE(again.HasQuestionsAnswered());
}

TEST_F(PlanetDatabaseTest, ARestartKeepsTheStartStopAndTheFinishedFlag) {
  PlanetDatabase db(Folder());
  db.LoadOrCreateProgress();
  // Start 12 and current 4 differ on purpose: after the reset the current stop must be 12, which
  // is neither its old value nor 0.
  db.SetStartWp(12);
  db.SetCurrentWp(4);
  db.RegisterAnsweredLocalQuestion("x");
  db.SetFinished(true);
  // ResetSave writes the file itself, as no SaveToDisk follows. Only the answers and the current
  // stop are reset.
  db.ResetSave();
  EXPECT_EQ(Read(),
            R"({"m_StartWp":12,"m_CurrentWp":12,"m_AnsweredRemoteQuestions":[],"m_AnsweredLocalQuestions":[],"m_Finished":true})");
}

TEST_F(PlanetDatabaseTest, MissingKeysReadAsTheirDefaults) {
  engine::Files::CreateDirectories(Folder());
  // Two of the five keys are present. The others must fall back one by one, without the file being
  // taken as damaged and the stop 4 being lost.
  engine::Files::WriteText(File(), R"({"m_CurrentWp":4,"m_AnsweredLocalQuestions":["a"]})");
  PlanetDatabase db(Folder());
  db.LoadOrCreateProgress();
  EXPECT_EQ(db.StartWp(), 0);
  EXPECT_EQ(db.CurrentWp(), 4);
  EXPECT_FALSE(db.Finished());
  EXPECT_EQ(db.TotalAnsweredQuestions(), 1);
}

TEST_F(PlanetDatabaseTest, ADamagedFileIsKeptAsideAndAFreshTourStarts) {
  // Cut short, or holding values of the wrong type (which would otherwise load as a saved tour).
  for (const std::string damaged :
       {R"({"m_StartWp":3,"m_Curr)", R"({"m_StartWp":"3","m_AnsweredLocalQuestions":["a"]})",
        R"({"m_CurrentWp":2.5,"m_AnsweredLocalQuestions":["a"]})", R"({"m_AnsweredRemoteQuestions":"eu1"})",
        R"({"m_AnsweredLocalQuestions":[7]})", R"({"m_Finished":"yes","m_AnsweredLocalQuestions":["a"]})", R"([1,2])"}) {
    // The damage differs per round: a cut text, a quoted number, a fraction, a string for a list,
    // a number inside a list, a string for a flag and an array at the root. Several also carry a
    // good answer "a", so a load that merely skipped the bad field would be caught by
    // HasQuestionsAnswered.
    SCOPED_TRACE(damaged);
    engine::Files::DeleteTree(Folder());
    engine::Files::CreateDirectories(Folder());
    engine::Files::WriteText(File(), damaged);
    // The log is emptied per round; otherwise the count of one error below would grow with each
    // damaged text.
    ClearLogged();
    PlanetDatabase db(Folder());
    db.LoadOrCreateProgress();
    EXPECT_EQ(db.StartWp(), 0);
    EXPECT_FALSE(db.HasQuestionsAnswered());
    EXPECT_EQ(Read(),
              R"({"m_StartWp":0,"m_CurrentWp":0,"m_AnsweredRemoteQuestions":[],"m_AnsweredLocalQuestions":[],"m_Finished":false})");
    int kept = 0;
    // The name of the kept copy is left open. What counts is exactly one other file in the folder
    // with the same damaged bytes.
    for (const std::string& name : engine::Files::List(Folder()))
      if (name != "db.json" && engine::Files::ReadText(Folder() + "/" + name) == damaged) ++kept;
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(CountLogged(engine::LogLevel::Error, "could not be read"), 1);
  }
}

TEST_F(PlanetDatabaseTest, AFileThatCannotBeReadIsNotSavedOverInThatRun) {
  const std::string progress =
      R"({"m_StartWp":3,"m_CurrentWp":5,"m_AnsweredRemoteQuestions":["eu1"],"m_AnsweredLocalQuestions":[],"m_Finished":true})";
  engine::Files::CreateDirectories(Folder());
  engine::Files::WriteText(File(), progress);
  // The content is whole and only reading it fails, which must be told apart from damage: such a
  // file is neither set aside nor replaced by defaults.
  engine::Files::FailReadsOf(File());
  PlanetDatabase db(Folder());
  db.LoadOrCreateProgress();
  EXPECT_EQ(db.CurrentWp(), 0);
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "is there but could not be read"), 1);
  // The failure has to be lifted before Read(), which goes through the same ReadText.
  engine::Files::FailReadsOf(std::nullopt);
  EXPECT_EQ(Read(), progress) << "loading alone replaces nothing";

  db.SetCurrentWp(9);
  // The file is readable again by now, yet the refusal holds for this object, because its load
  // never saw the saved tour. Writing stop 9 here would wipe stop 5 and the answer "eu1".
  EXPECT_FALSE(db.SaveToDisk()) << "refused: the tour in memory is a fresh one";
  // ResetSave also writes to disk, so it is a second way to overwrite the file and must respect
  // the same refusal.
  db.ResetSave();
  EXPECT_EQ(Read(), progress);
  EXPECT_EQ(UnreadCopyOf(File()), "<none>");
  // The count spans the load and both refused saves, so a refusal adds no further error naming the
  // file.
  EXPECT_EQ(CountLogged(engine::LogLevel::Error, "db.json"), 1) << "told once";

  // The next start reads the tour whole.
  PlanetDatabase next(Folder());
  next.LoadOrCreateProgress();
  EXPECT_EQ(next.CurrentWp(), 5);
  EXPECT_TRUE(next.Finished());
}

TEST_F(PlanetDatabaseTest, AFailedWriteKeepsTheRecordForTheNextSave) {
  PlanetDatabase db(Folder());
  db.LoadOrCreateProgress();
  db.SetCurrentWp(2);
  // The failure stays switched on until it is cleared with nullopt, so it must be lifted before
  // the second save.
  engine::Files::FailAtomicWritesAt(engine::Files::AtomicWriteStep::Write);
  db.SaveToDisk();
  engine::Files::FailAtomicWritesAt(std::nullopt);
  EXPECT_EQ(db.CurrentWp(), 2);
  // The disk still holds the 0 written at creation: a failed write leaves the previous file whole,
  // while memory keeps 2 for a later attempt.
  EXPECT_NE(Read().find("\"m_CurrentWp\":0"), std::string::npos);
  db.SaveToDisk();
  EXPECT_NE(Read().find("\"m_CurrentWp\":2"), std::string::npos);
}

}  // namespace
}  // namespace vta::Planet
