// typing.ini read over the typing settings from the data roots.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

#include "game/typing/typing_config.h"
#include "tests/support/temp_dir.h"

namespace vesk::game {
namespace {

// A data root holding one typing.ini.
struct Root {
  test::TempDir dir;
  // The reader gets the root's path and finds the file below it at data/typing/typing.ini, so the
  // relative path here must match the one it looks for.
  explicit Root(const std::string& ini) { dir.write("data/typing/typing.ini", ini); }
  std::string path() const { return dir.path().string(); }
};

// The file is read over a fresh record, so a key it leaves out or gets refused shows the default.
// The root lives until the function returns, which keeps the file there during the read.
TypingConfig readOne(const std::string& ini) {
  Root root(ini);
  TypingConfig c;
  readTypingIni(c, {root.path()});
  return c;
}

// Taking the array by reference keeps its length in the type, so anything but five values fails to
// compile. As a vector, all the difficulties can be compared at once.
template <class T>
std::vector<T> five(const T (&a)[5]) {
  return {a, a + 5};
}

TEST(TypingConfig, DefaultsHoldWithoutAnyFile) {
  TypingConfig c;
  // A root that does not exist is passed over without an error and leaves the record as it was.
  readTypingIni(c, {"/nonexistent/root"});
  EXPECT_EQ(c.dictionary, "default");
  EXPECT_EQ(c.dropLockKeys, 1);
  EXPECT_EQ(five(c.toughList), (std::vector<std::string>{"easy", "words", "phrases", "hard_phrases", "hard_phrases"}));
  // The first index is the difficulty, the second the distance band: 0 near, 1 mid, 2 far.
  EXPECT_EQ(c.wordLettersMin[4][2], 7);
  EXPECT_EQ(c.wordLettersMax[3][1], 7);
  EXPECT_EQ(c.wordLists, (std::vector<std::string>{"short", "easy", "words", "long"}));
  EXPECT_FLOAT_EQ(c.projectileSpeed[1], 0.28f);
  EXPECT_EQ(c.bossX.size(), 1u);
  EXPECT_FLOAT_EQ(c.bossX.at("chariot"), 1.15f);
  ASSERT_EQ(c.grades.size(), 5u);
  EXPECT_EQ(c.grades[0].letter, 'S');
  EXPECT_FLOAT_EQ(c.grades[4].minWpm, 15);
  EXPECT_EQ(c.killGrades[1].letter, 'A');
  EXPECT_FLOAT_EQ(c.killGrades[1].minAccuracy, 100);
  EXPECT_EQ(c.shotSound, 0xA01208u);
  EXPECT_EQ(c.quickLeft, 'g');
  EXPECT_EQ(c.rankPoints, (std::vector<std::int32_t>{35, 20, 15, 10, 5, 0}));
  EXPECT_FLOAT_EQ(c.drillPerLetter[4], 0.16f);
}

// Every plain key reaches its own field: a file that sets each one to a
// value unlike its default changes them all.
TEST(TypingConfig, EveryKeyFillsItsField) {
  // Most per-difficulty keys get a single value here, which is repeated for all five. That is why
  // the checks below may look at any one index.
  const TypingConfig c = readOne(
      "dictionary=animals\nauto_skip_punctuation=1\ndrop_lock_keys=0\ncase_from_difficulty=1\n"
      "combo_bonus=7\ncombo_cap=3\ntough_list=a\nitem_list=b\nsmall_list=c\nsmall_letters=2-3\n"
      "word_lists=x,y\nword_letters_near=5-6\nword_letters_mid=6-7\nword_letters_far=8-9\n"
      "tough_letters=9-12\nnear_seconds=1.5\nfar_seconds=6\nnear_depth=20\nfar_depth=90\n"
      "boss_lists=z\nboss_letters=10-11\nprojectile_speed=0.9\nprojectile_letters=3-4\n"
      "tough_hp=300\ntwo_prompts_hp=500\nlonger_from_chapter=2\nsmall_names=s\nitem_names=i\n"
      "route_names=r\nattack_wait=9\nattack_per_letter=8\nsmall_wait=7\nsmall_queue=6\n"
      "attack_gap=5\noffscreen_hold=4\nstrike_seen=3\nattack_queue=-1\nhit_reset=2\nattack_hold=1\n"
      "game_speed=1.5\nboss_sentences=4\nauto_names=au\nauto_delay=1\nidle_seconds=2\nboss_rest=3\n"
      "barrage_words=5\nball_speed=0.5\nrescue_wait=1\nboss_shots=2\nboss_shot_gap=3\n"
      "boss_damage_x=4\nboss_strike_seconds=2\nboss_strike_gap=1\nboss_block_letters=4\n"
      "boss_block_warn=2\nbox_anchor=0.25\nboss_final_x=2\nfireball_words=0\n"
      "boss_window_seconds=7\nboss_window_per_letter=1\nsounds=0\nkey_cue=1\nmiss_cue=2\n"
      "ding_cue=3\nkey_volume=1\nmiss_volume=2\nsound_peak=0.5\nding_volume=3\nshot_sound=5\n"
      "quick_keys=0\nquick_left=a\nquick_right=b\ngroup_dx=1\ngroup_dy=2\ngroup_dz=3\n"
      "prop_group_dx=4\nprop_group_dy=5\nprop_group_dz=6\ngroup_max=2\npickup_delay=1\n"
      "box_shadow=0\nrecent_words=4\nshift_grace=0\nword_level_hit=2\nword_level_min=-1\n"
      "word_level_words=3\nkey_cost_grade=0\nrank_points=1,2\npractice_share=0.5\n"
      "practice_words=5\npractice_keys=6\ndrill_words=7\ndrill_on_screen=2\ndrill_gap=1\n"
      "drill_seconds=2\ndrill_per_letter=3\n");
  EXPECT_EQ(c.dictionary, "animals");
  EXPECT_TRUE(c.autoSkipPunctuation);
  EXPECT_EQ(c.dropLockKeys, 0);
  EXPECT_EQ(c.caseFromDifficulty, 1);
  EXPECT_EQ(c.comboBonus, 7);
  EXPECT_EQ(c.comboCap, 3);
  EXPECT_EQ(c.toughList[4], "a");
  EXPECT_EQ(c.itemList[0], "b");
  EXPECT_EQ(c.smallList, "c");
  EXPECT_EQ(c.smallLettersMin[4], 2);
  EXPECT_EQ(c.smallLettersMax[0], 3);
  // A list in the file replaces the default list and is not added to it.
  EXPECT_EQ(c.wordLists, (std::vector<std::string>{"x", "y"}));
  // The three bands have keys of their own, and each must fill only its own column at every
  // difficulty: 5-6 near, 6-7 mid, 8-9 far.
  for (int d = 0; d < 5; ++d) {
    EXPECT_EQ(c.wordLettersMin[d][0], 5);
    EXPECT_EQ(c.wordLettersMax[d][1], 7);
    EXPECT_EQ(c.wordLettersMax[d][2], 9);
  }
  EXPECT_EQ(c.toughLettersMax[2], 12);
  EXPECT_FLOAT_EQ(c.nearSeconds, 1.5f);
  EXPECT_FLOAT_EQ(c.farSeconds, 6);
  EXPECT_FLOAT_EQ(c.nearDepth, 20);
  EXPECT_FLOAT_EQ(c.farDepth, 90);
  EXPECT_EQ(c.bossLists, (std::vector<std::string>{"z"}));
  EXPECT_EQ(c.bossLettersMin[1], 10);
  EXPECT_FLOAT_EQ(c.projectileSpeed[3], 0.9f);
  EXPECT_EQ(c.projectileLettersMax[0], 4);
  EXPECT_EQ(c.toughHp, 300);
  EXPECT_EQ(c.twoPromptsHp, 500);
  EXPECT_EQ(c.longerFromChapter, 2);
  EXPECT_EQ(c.smallNames, (std::vector<std::string>{"s"}));
  EXPECT_EQ(c.itemNames, (std::vector<std::string>{"i"}));
  EXPECT_EQ(c.routeNames, (std::vector<std::string>{"r"}));
  EXPECT_FLOAT_EQ(c.attackWait[2], 9);
  EXPECT_FLOAT_EQ(c.attackPerLetter[2], 8);
  EXPECT_FLOAT_EQ(c.smallWait[2], 7);
  EXPECT_FLOAT_EQ(c.smallQueue[2], 6);
  EXPECT_FLOAT_EQ(c.attackGap[2], 5);
  EXPECT_FLOAT_EQ(c.offscreenHold, 4);
  EXPECT_FLOAT_EQ(c.strikeSeen[2], 3);
  // A negative attack_queue is kept as it is, unlike offscreen_hold or barrage_words, which are
  // raised to 0.
  EXPECT_FLOAT_EQ(c.attackQueue[2], -1);
  EXPECT_FLOAT_EQ(c.hitReset[2], 2);
  EXPECT_EQ(c.attackHold, 1);
  EXPECT_FLOAT_EQ(c.gameSpeed[0], 1.5f);
  EXPECT_EQ(c.bossSentences[0], 4);
  EXPECT_EQ(c.autoNames, (std::vector<std::string>{"au"}));
  EXPECT_FLOAT_EQ(c.autoDelay, 1);
  EXPECT_FLOAT_EQ(c.idleSeconds, 2);
  EXPECT_FLOAT_EQ(c.bossRest[0], 3);
  EXPECT_EQ(c.barrageWords[0], 5);
  EXPECT_FLOAT_EQ(c.ballSpeed[0], 0.5f);
  EXPECT_FLOAT_EQ(c.rescueWait[0], 1);
  EXPECT_EQ(c.bossShots, 2);
  EXPECT_EQ(c.bossShotGap, 3);
  EXPECT_EQ(c.bossDamageX, 4);
  EXPECT_FLOAT_EQ(c.bossStrikeSeconds, 2);
  EXPECT_FLOAT_EQ(c.bossStrikeGap[0], 1);
  EXPECT_EQ(c.bossBlockLetters[0], 4);
  EXPECT_FLOAT_EQ(c.bossBlockWarn[0], 2);
  EXPECT_FLOAT_EQ(c.boxAnchor, 0.25f);
  EXPECT_FLOAT_EQ(c.bossFinalX, 2);
  EXPECT_FALSE(c.fireballWords);
  EXPECT_FLOAT_EQ(c.bossWindowSeconds[0], 7);
  EXPECT_FLOAT_EQ(c.bossWindowPerLetter[0], 1);
  EXPECT_FALSE(c.sounds);
  EXPECT_EQ(c.keyCue, 1);
  EXPECT_EQ(c.missCue, 2);
  EXPECT_EQ(c.dingCue, 3);
  EXPECT_FLOAT_EQ(c.keyVolume, 1);
  EXPECT_FLOAT_EQ(c.missVolume, 2);
  EXPECT_FLOAT_EQ(c.soundPeak, 0.5f);
  EXPECT_FLOAT_EQ(c.dingVolume, 3);
  EXPECT_EQ(c.shotSound, 5u);
  EXPECT_FALSE(c.quickKeys);
  EXPECT_EQ(c.quickLeft, 'a');
  EXPECT_EQ(c.quickRight, 'b');
  // The three values 1, 2 and 3 are checked by their sum, 6.
  EXPECT_FLOAT_EQ(c.groupDx + c.groupDy + c.groupDz, 6);
  EXPECT_FLOAT_EQ(c.propGroupDx, 4);
  EXPECT_FLOAT_EQ(c.propGroupDy, 5);
  EXPECT_FLOAT_EQ(c.propGroupDz, 6);
  EXPECT_EQ(c.groupMax, 2);
  EXPECT_FLOAT_EQ(c.pickupDelay, 1);
  EXPECT_FALSE(c.boxShadow);
  EXPECT_EQ(c.recentWords, 4);
  EXPECT_FALSE(c.shiftGrace);
  EXPECT_EQ(c.wordLevelHit, 2);
  EXPECT_EQ(c.wordLevelMin, -1);
  EXPECT_EQ(c.wordLevelWords, 3);
  EXPECT_FALSE(c.keyCostGrade);
  // This list keeps the length it has in the file. It is not filled up to the six default entries,
  // nor is its last item repeated.
  EXPECT_EQ(c.rankPoints, (std::vector<std::int32_t>{1, 2}));
  EXPECT_FLOAT_EQ(c.practiceShare, 0.5f);
  EXPECT_EQ(c.practiceWords, 5);
  EXPECT_EQ(c.practiceKeys, 6);
  EXPECT_EQ(c.drillWords, 7);
  EXPECT_EQ(c.drillOnScreen, 2);
  EXPECT_FLOAT_EQ(c.drillGap[4], 1);
  EXPECT_FLOAT_EQ(c.drillSeconds[4], 2);
  EXPECT_FLOAT_EQ(c.drillPerLetter[4], 3);
}

TEST(TypingConfig, LinesCommentsAndKeyCase) {
  const TypingConfig c = readOne(
      "combo_cap = 5   # five at most\n"
      "# combo_bonus=99\n"
      "Combo_Bonus=7\n"
      "near_depth\n"
      "far_depth==12\n"
      "  tough_hp\t=\t250\r\n");
  // The comment after the value is cut off at the # sign, and the blanks before it go as well.
  EXPECT_EQ(c.comboCap, 5);
  // Key names are case-sensitive: Combo_Bonus is unknown and passed over, and the commented line
  // does not count, so the default 20 stays.
  EXPECT_EQ(c.comboBonus, 20);
  // A line without an equals sign is skipped and does not set the key to zero.
  EXPECT_FLOAT_EQ(c.nearDepth, 30);
  // The line is split at its first equals sign, which leaves the second one in the value.
  EXPECT_FLOAT_EQ(c.farDepth, 0);  // the value "=12" reads as no number
  // Blanks and tabs around key and value are dropped, and so is the carriage return of a file with
  // Windows line ends.
  EXPECT_EQ(c.toughHp, 250);
}

TEST(TypingConfig, PerDifficultyValuesRepeatTheirLastItem) {
  const TypingConfig c = readOne("tough_list=long\nattack_wait=3, 2\nitem_list=\nboss_sentences=0, 4\n"
                                 "barrage_words=-3\nprojectile_speed=x\n");
  EXPECT_EQ(five(c.toughList), std::vector<std::string>(5, "long"));
  // Item n belongs to difficulty n, and the last one fills the rest: 3 for difficulty 0, then 2
  // for 1 to 4.
  EXPECT_EQ(five(c.attackWait), (std::vector<float>{3, 2, 2, 2, 2}));
  // An empty value has no last item to repeat, so the defaults stay.
  EXPECT_EQ(five(c.itemList), (std::vector<std::string>{"easy", "easy", "words", "words", "long"}));
  // The 0 is raised to 1, since this key has a least value of 1; the 4 passes unchanged.
  EXPECT_EQ(five(c.bossSentences), (std::vector<std::int32_t>{1, 4, 4, 4, 4}));
  EXPECT_EQ(five(c.barrageWords), std::vector<std::int32_t>(5, 0));
  // Text that is no number reads as 0 and does not bring back the default, unlike the empty value
  // above.
  EXPECT_EQ(five(c.projectileSpeed), std::vector<float>(5, 0.0f));
}

TEST(TypingConfig, LetterRanges) {
  // Each row gives the value of small_letters and the bounds expected for difficulties 0 to 4. The
  // rows for "4" and for the empty value expect the plain defaults.
  struct Case {
    const char* value;
    std::vector<std::int32_t> min, max;
  } cases[] = {
      {"0-3", {1, 1, 1, 1, 1}, {3, 3, 3, 3, 3}},
      {"5-2", {5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}},
      {"4", {1, 1, 1, 1, 2}, {1, 1, 1, 2, 2}},
      {"2-3, x", {2, 1, 1, 1, 2}, {3, 1, 1, 2, 2}},
      {"", {1, 1, 1, 1, 2}, {1, 1, 1, 2, 2}},
  };
  // Every case reads into a fresh record, so no row can see what an earlier one set. The value is
  // added to a failure to tell the rows apart.
  for (const auto& k : cases) {
    const TypingConfig c = readOne(std::string("small_letters=") + k.value + "\n");
    // A lower bound of 0 becomes 1, and an upper bound below the lower is raised to it, so 5-2
    // ends as 5-5. An item that is not a range is ignored: in "2-3, x" only difficulty 0 changes,
    // and the x leaves the defaults of the others.
    EXPECT_EQ(five(c.smallLettersMin), k.min) << k.value;
    EXPECT_EQ(five(c.smallLettersMax), k.max) << k.value;
  }
  const TypingConfig far = readOne("word_letters_far=2-1, 5-9\n");
  EXPECT_EQ(far.wordLettersMin[0][2], 2);  // the upper bound is raised to the lower
  EXPECT_EQ(far.wordLettersMax[0][2], 2);
  // The second item, 5-9, is also the last and therefore holds for difficulties 1 to 4.
  EXPECT_EQ(far.wordLettersMin[3][2], 5);
  EXPECT_EQ(far.wordLettersMax[3][2], 9);
  EXPECT_EQ(far.wordLettersMin[3][0], 4);  // the other bands stay
  EXPECT_EQ(far.wordLettersMax[3][1], 7);
}

TEST(TypingConfig, ListsAndIntegerLists) {
  const TypingConfig c = readOne("word_lists=\nsmall_names= a, b,,c \nrank_points=\n");
  // For a list of names, an empty value is a real setting and empties the list. For rank_points
  // below, it leaves the default points in place.
  EXPECT_TRUE(c.wordLists.empty());
  // Items are trimmed and empty ones dropped, so the double comma adds no blank name that would
  // stand in the list.
  EXPECT_EQ(c.smallNames, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(c.rankPoints, (std::vector<std::int32_t>{35, 20, 15, 10, 5, 0}));
}

TEST(TypingConfig, DictionaryAndListNamesMustEachBeOneFileName) {
  // A value naming anything but an entry of its folder is ignored whole;
  // the rest of the file is read.
  using namespace std::string_literals;
  // The s suffix makes the text a std::string with its full length. As a plain literal it would
  // end at the zero byte, and the last small_list line would be read as just "a".
  const TypingConfig c = readOne("dictionary=..\nsmall_list=../x\nitem_list=.\nword_lists=easy, ../x\n"
                                 "tough_list=long, a\\b\nboss_lists=boss, /etc\ncombo_cap=4\nsmall_list=a\0b\n"s);
  const TypingConfig defaults;
  EXPECT_EQ(c.dictionary, "default");
  // Neither the path nor the name with a zero byte in it is taken, so two refused values in a row
  // still leave the default.
  EXPECT_EQ(c.smallList, "short");
  EXPECT_EQ(five(c.itemList), five(defaults.itemList));
  // One bad item is enough to refuse the whole list: "long" is a good name but is not taken
  // without its neighbour.
  EXPECT_EQ(five(c.toughList), five(defaults.toughList));
  EXPECT_EQ(c.wordLists, defaults.wordLists);
  EXPECT_EQ(c.bossLists, defaults.bossLists);
  // This line stands after refused ones, so a refused value does not end the reading.
  EXPECT_EQ(c.comboCap, 4);

  // A good later value still overrides; a name may hold spaces and dots.
  const TypingConfig later = readOne("small_list=../x\nsmall_list=tiny words\nword_lists=easy, ../x\n"
                                     "word_lists=easy, hard.v2\nitem_list=..\nitem_list=long\n");
  EXPECT_EQ(later.smallList, "tiny words");
  EXPECT_EQ(later.wordLists, (std::vector<std::string>{"easy", "hard.v2"}));
  // The refused ".." does not block the key: the later line is taken, and its single name is
  // repeated for all difficulties.
  EXPECT_EQ(five(later.itemList), std::vector<std::string>(5, "long"));
}

TEST(TypingConfig, ALaterRootCannotLeadTheDictionaryOutOfItsFolder) {
  Root first("dictionary=animals\n"), second("dictionary=..\n");
  TypingConfig c;
  readTypingIni(c, {first.path(), second.path()});
  // A refused value leaves what the earlier root set and does not fall back to the default.
  EXPECT_EQ(c.dictionary, "animals");
  TypingConfig alone;
  // With no earlier root, the value left standing is the record's own default.
  readTypingIni(alone, {second.path()});
  EXPECT_EQ(alone.dictionary, "default");
}

TEST(TypingConfig, GradeRows) {
  const TypingConfig c = readOne("grade_s=99 75\ngrade_Q=10 1\ngrade_SS=1 1\ngrade_A=50\nkill_grade_f=5 2\n"
                                 "kill_grade_b=80 20\n");
  // Five default rows and one new one, Q. grade_SS adds nothing, because a grade is named by a
  // single letter.
  ASSERT_EQ(c.grades.size(), 6u);
  // The lower-case s finds the row of S and changes it in place. The first number is the accuracy,
  // the second the words per minute.
  EXPECT_EQ(c.grades[0].letter, 'S');
  EXPECT_FLOAT_EQ(c.grades[0].minAccuracy, 99);
  EXPECT_FLOAT_EQ(c.grades[0].minWpm, 75);
  EXPECT_FLOAT_EQ(c.grades[1].minAccuracy, 95);  // grade_A with one number is ignored
  // A letter without a row gets a new one at the end, whatever its limits are.
  EXPECT_EQ(c.grades[5].letter, 'Q');
  EXPECT_FLOAT_EQ(c.grades[5].minAccuracy, 10);
  ASSERT_EQ(c.killGrades.size(), 6u);
  EXPECT_FLOAT_EQ(c.killGrades[2].minAccuracy, 80);
  // The letter is stored in upper case even when the key spells it in lower case.
  EXPECT_EQ(c.killGrades[5].letter, 'F');
}

TEST(TypingConfig, LimitsOfStoredValues) {
  const TypingConfig c = readOne(
      "drop_lock_keys=9\npractice_keys=-4\ndrill_on_screen=0\nword_level_min=3\nboss_final_x=9\n"
      "boss_x_chariot=9\nboss_x_=0.01\nboss_x_hermit=2\nsound_peak=3\nkey_volume=-1\n"
      "boss_strike_seconds=0.1\noffscreen_hold=-2\nbox_anchor=nan\nnear_seconds=1e99\n");
  // Numbers beyond a key's limits are moved to the nearest limit and not refused, so 9 becomes 2
  // here and -4 becomes 0 below.
  EXPECT_EQ(c.dropLockKeys, 2);
  EXPECT_EQ(c.practiceKeys, 0);
  EXPECT_EQ(c.drillOnScreen, 1);
  // This limit lies above: word_level_min may be negative, as the -1 in the test of all keys
  // shows, but not greater than 0.
  EXPECT_EQ(c.wordLevelMin, 0);
  EXPECT_FLOAT_EQ(c.bossFinalX, 5);
  // Whatever follows boss_x_ in the key is the name in the map, so hermit gets an entry though the
  // defaults hold only chariot. The factors are held between 0.2 and 5.
  EXPECT_FLOAT_EQ(c.bossX.at("chariot"), 5);
  EXPECT_FLOAT_EQ(c.bossX.at(""), 0.2f);
  EXPECT_FLOAT_EQ(c.bossX.at("hermit"), 2);
  EXPECT_FLOAT_EQ(c.soundPeak, 1);
  EXPECT_FLOAT_EQ(c.keyVolume, 0);
  EXPECT_FLOAT_EQ(c.bossStrikeSeconds, 0.5f);
  EXPECT_FLOAT_EQ(c.offscreenHold, 0);
  // Values no arithmetic could use are held in range.
  EXPECT_FLOAT_EQ(c.boxAnchor, 0);
  // 1e99 is too large for a float and would turn into infinity; the largest finite value is stored
  // instead.
  EXPECT_EQ(c.nearSeconds, FLT_MAX);
}

TEST(TypingConfig, QuickKeysAndShotSound) {
  // Each row sets both keys, as they share nothing but the test. The sound number may be written
  // in hex, in octal with a leading 0 (010 is 8) or in decimal (10490376 is 0xA01208).
  struct Case {
    const char* ini;
    char left;
    std::uint32_t sound;
  } cases[] = {
      {"quick_left=Jump\nshot_sound=0xA01234\n", 'j', 0xA01234},
      {"quick_left=\nshot_sound=010\n", 'g', 8},
      {"quick_left=\xC3\xA9\nshot_sound=10490376\n", '\0', 0xA01208},
  };
  for (const auto& k : cases) {
    const TypingConfig c = readOne(k.ini);
    // Only the first character counts, in lower case, so Jump gives j. An empty value keeps the
    // default g, and a first byte outside ASCII gives the zero character.
    EXPECT_EQ(c.quickLeft, k.left) << k.ini;
    EXPECT_EQ(c.shotSound, k.sound) << k.ini;
  }
}

TEST(TypingConfig, LaterRootsOverrideEarlierOnes) {
  Root first("combo_cap=4\ntough_hp=111\ngrade_Q=1 1\n"), second("combo_cap=6\ngrade_q=2 2\n");
  TypingConfig c;
  // The roots are read in the order given, and the missing one in the middle does not stop the
  // third from being read.
  readTypingIni(c, {first.path(), "/nonexistent", second.path()});
  EXPECT_EQ(c.comboCap, 6);
  // A later root overrides only the keys it names, so the first root's value survives.
  EXPECT_EQ(c.toughHp, 111);
  // grade_q in the second root finds the Q row that the first one added, so it changes that row
  // and the count stays at six.
  ASSERT_EQ(c.grades.size(), 6u);
  EXPECT_FLOAT_EQ(c.grades[5].minWpm, 2);
  // A second read over the same record keeps what the first one set.
  readTypingIni(c, {second.path()});
  EXPECT_EQ(c.toughHp, 111);
}

}  // namespace
}  // namespace vesk::game
