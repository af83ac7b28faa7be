/*
 * Answers the gallery's questions about entries, looks, backdrops and setting names from constant
 * tables, by index, body type or rainbow speed. A look is resolved in a fixed order: the
 * environment override, then the cut bodies, then the ordinary body types. Backdrop, blood colour
 * and creature blood indices are clamped, while category and part names give an empty string when
 * out of range. The entry list and the forced chapter are set up on first use and then stay fixed;
 * the override text in galleryLook is the one piece of state that changes later.
 */
#include "game/gallery/gallery_catalogue.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

namespace vesk::game {
namespace {

// Prefixes are separated by spaces. The plain zombies t11 and t28 and the cut bodies t52 and t56
// share this list, so a change here alters the motions of all four.
constexpr const char* kZombieMotions = "MO_z_walk MO_z_kamae MO_z_naguri MO_z_hit MO_z_dead";
// Written as "row:set" pairs separated by spaces; the texture area is kept beside the string at
// each use. This one goes with area 3 throughout, both for still models such as the barrel and for
// body types such as 16 and 26.
constexpr const char* kLookCoin = "5:119 7:81 9:28 11:37 19:70 21:100";
// Goes with area 6 throughout: the deer head, aquarium and fish entries, body type 20 and the cut
// body 56.
constexpr const char* kLookDeer = "5:39 7:81 9:28 11:56";

// key, name, category, type, chapter, motions, where, facts, text, models,
// area, look, untextured, yaw, pitch.
const GalleryEntry kEntries[kGalleryEntryCount] = {
    {"t2", "Corwin Vardell", 0, 2, 0, "MO_p_ MO_hesk", "Every chapter", "Player 1",
     "The first agent, sent into the mansion after the outbreak.", "", 0, "", false, 0, 0},
    {"t13", "G", 0, 13, 0, "MO_gman MO_p_", "Every chapter", "Player 2",
     "The second agent, Vardell's partner on the case.", "", 0, "", false, 0, 0},
    {"t14", "Vardell (second look)", 0, 14, 1, "MO_p_ MO_hesk", "Chapter 2", "Player 1, second model",
     "Vardell as the later scenes draw him.", "", 0, "", false, 0, 0},
    {"t15", "G (second look)", 0, 15, 0, "MO_gman MO_p_", "Chapter 1", "Player 2, second model",
     "G as the later scenes draw him.", "", 0, "", false, 0, 0},
    {"t34", "Tamsel Pellam", 1, 34, 0, "MO_s_", "Chapters 1, 4", "Rescued in the prologue",
     "The researcher's daughter the agents come to find.", "", 0, "", false, 0, 0},
    {"t67", "Tamsel (zombie)", 1, 67, 3, "MO_s_zonbi", "Chapter 4", "Seen in the last chapter",
     "Tamsel as the last chapter shows her.", "", 0, "", false, 0, 0},
    {"t60", "Dr. Osric Morthane", 1, 60, 2, "MO_vos", "Chapters 3, 4", "The scientist behind the outbreak",
     "The man who made the creatures of the mansion.", "", 0, "", false, 0, 0},
    {"t17", "Researcher", 1, 17, 0, "MO_k_", "Chapter 1", "Can be saved or lost",
     "One of the mansion's researchers, caught by the creatures.", "", 0, "", false, 0, 0},
    {"t19", "Researcher (2)", 1, 19, 1, "MO_k_", "Chapter 2", "Can be saved or lost",
     "A researcher met in the mansion.", "", 0, "", false, 0, 0},
    {"t20", "Researcher (3)", 1, 20, 1, "MO_k_", "Chapter 2", "Can be saved or lost",
     "A researcher met in the mansion.", "", 0, "", false, 0, 0},
    {"t21", "Researcher (4)", 1, 21, 0, "MO_k_", "Chapter 1", "Can be saved or lost",
     "A researcher met on the way in.", "", 0, "", false, 0, 0},
    {"t23", "Researcher (woman)", 1, 23, 1, "MO_k_", "Chapter 2", "Can be saved or lost",
     "A researcher met in the mansion.", "", 0, "", false, 0, 0},
    {"t25", "Researcher (woman, 2)", 1, 25, 1, "MO_k_", "Chapter 2", "Can be saved or lost",
     "A researcher met in the mansion.", "", 0, "", false, 0, 0},
    {"t26", "Researcher (woman, 3)", 1, 26, 0, "MO_k_", "Chapter 1", "Can be saved or lost",
     "A researcher met on the way in.", "", 0, "", false, 0, 0},
    {"t27", "Researcher (woman, 4)", 1, 27, 1, "MO_k_", "Chapter 2", "Can be saved or lost",
     "A researcher met in the mansion.", "", 0, "", false, 0, 0},
    {"t11", "Sam", 2, 11, 0, kZombieMotions, "Chapters 1-4", "Type A-1. Hit points 100 (a few have 120 or 160)",
     "The plain zombie: slow, straight at you.", "", 0, "", false, 0, 0},
    {"t28", "Neil", 2, 28, 0, kZombieMotions, "Chapters 1-4", "Type A-1 variant",
     "A plain zombie in other clothes.", "", 0, "", false, 0, 0},
    {"t29", "Cyril", 2, 29, 0, "MO_z_ono MO_onozonbia", "Chapter 1", "Carries an axe",
     "A zombie that swings and throws its axe.", "", 0, "", false, 0, 0},
    {"t24", "Kageo", 2, 24, 0, "MO_z_kag", "Chapter 1", "Quick on its feet",
     "A lean zombie that leaps at the player.", "", 0, "", false, 0, 0},
    {"t57", "Bourbon", 2, 57, 0, "MO_z_kag", "Chapter 1", "Kageo's kind",
     "A zombie of Kageo's kind in other clothes.", "", 0, "", false, 0, 0},
    {"t3", "Ebitan A", 2, 3, 0, "MO_z_ebi MO_ebit", "Chapter 1", "Crawls and jumps",
     "A small crawling creature that jumps at the player.", "", 0, "", false, 0, 0},
    {"t4", "Ebitan B", 2, 4, 1, "MO_ebitb", "Chapter 2", "Ebitan's second kind",
     "Another kind of the crawling creature.", "", 0, "", false, 0, 0},
    {"t46", "Ebitan C", 2, 46, 0, "", "Chapter 1", "Ebitan's third kind",
     "A third kind of the crawling creature.", "", 0, "", false, 0, 0},
    {"t30", "Samson", 2, 30, 1, "MO_z_chn", "Chapter 2", "Wields a chainsaw",
     "A heavy zombie with a chainsaw.", "", 0, "", false, 0, 0},
    {"t33", "Bentley", 2, 33, 1, "MO_z_ben", "Chapter 2", "Big and slow",
     "A big zombie that takes many shots.", "", 0, "", false, 0, 0},
    {"t84", "Burner", 2, 84, 2, "MO_z_burn", "Chapter 3", "Burns",
     "A zombie on fire.", "", 0, "", false, 0, 0},
    {"t16", "Simon", 2, 16, 0, "MO_z_saim", "Chapter 1", "Throws",
     "A zombie that throws things at the player.", "", 0, "", false, 0, 0},
    {"t32", "Gilmore", 2, 32, 1, "MO_z_han", "Chapter 2", "Swings a weapon",
     "A zombie with a hand weapon.", "", 0, "", false, 0, 0},
    {"t31", "Harris", 2, 47, 2, "MO_z_tekk MO_tekk", "Chapter 3", "Armed with an iron claw",
     "A zombie with a claw of iron.", "", 0, "", false, 0, 0},
    {"t53", "Robert", 2, 53, 2, "MO_z_tetu", "Chapter 3", "Armoured",
     "A zombie in armour plates.", "", 0, "", false, 0, 0},
    {"t18", "Rubin", 2, 18, 1, "MO_dr_", "Chapter 2", "Doctor's coat",
     "A zombie in a doctor's coat.", "", 0, "", false, 0, 0},
    {"t37", "Drake", 2, 37, 1, "MO_dr_", "Chapter 2", "Doctor's coat",
     "Another zombie in a doctor's coat.", "", 0, "", false, 0, 0},
    {"t59", "Moody", 2, 59, 2, "MO_mood", "Chapter 3", "Comes in groups",
     "A zombie of the laboratory halls.", "", 0, "", false, 0, 0},
    {"t0", "Kenfis", 2, 0, 0, "MO_ddog MO_dog MO_inu", "Chapter 1", "Runs at you",
     "A zombie dog.", "", 0, "", false, 0, 0},
    {"t1", "Saruzou", 2, 1, 0, "MO_saru MO_monkabe", "Chapter 1", "Climbs walls",
     "An ape creature that climbs and leaps.", "", 0, "", false, 0, 0},
    {"t7", "Bouere", 2, 7, 0, "MO_frog", "Chapter 1", "Jumps",
     "A frog creature that jumps at the player.", "", 0, "", false, 0, 0},
    {"t6", "Murrer", 2, 6, 0, "MO_mola MO_molj MO_mol", "Chapter 1", "Comes out of the water",
     "A mole creature of the waterways.", "", 0, "", false, 0, 0},
    {"t48", "Taran", 2, 48, 2, "MO_taraba", "Chapter 3", "Claws",
     "A crab creature with big claws.", "", 0, "", false, 0, 0},
    {"t83", "Taalu", 2, 83, 2, "", "Chapter 3", "Grows",
     "A creature of the laboratory.", "", 0, "", false, 0, 0},
    {"t38", "Kage", 2, 38, 1, "", "Chapter 2", "Flies",
     "A flying creature of the mansion.", "", 0, "", false, 0, 0},
    {"t68", "Parlor", 2, 68, 2, "", "Chapter 3", "Crawls",
     "A creature of the laboratory.", "", 0, "", false, 0, 0},
    {"t41", "Neopetit", 2, 41, 2, "", "Chapter 3", "Small and quick",
     "A small creature that comes in numbers.", "", 0, "", false, 0, 0},
    {"t42", "Neopetit 2", 2, 42, 0, "", "Chapter 1", "Small and quick",
     "A second kind of the small creature.", "", 0, "", false, 0, 0},
    {"t43", "Neopetit 3", 2, 43, 0, "", "Chapter 1", "Small and quick",
     "A third kind of the small creature.", "", 0, "", false, 0, 0},
    {"devilon", "Devilon", 2, -1, 1, "", "Chapters 1, 2, 4", "Type F-4. Motion shows its wing frames",
     "Bats that fly at the player in groups and die when they hit; a swarm comes with the Hangedman.",
     "54 57 5A 5D 60 63", 6, "5:66 7:81 9:28 11:61 13:12", false, 0, 0},
    {"name", "Name", 2, -1, 0, "", "Chapter 1", "Motion shows its frames",
     "A creature drawn as still models, one frame a model.", "971 97C 987 99E 9A8 9B2", 1,
     "5:39 7:81 9:50 11:6", false, 0, 0},
    {"t35", "Ror Azavedu", 3, 35, 0, "MO_b1_", "Chapters 1, 4", "Type 27. Hit points 480",
     "Chapter 1 boss: an armoured giant with a halberd. He comes back in Chapter 4 (480 hit points again).",
     "", 0, "", false, 0, 0},
    {"t36", "Ror Azavedu (armour off)", 3, 36, 0, "MO_b1_", "Chapter 1", "Ror Azavedu without his armour",
     "The Chapter 1 boss once his armour has been shot off.", "", 0, "", false, 0, 0},
    {"t50", "The Hangedman", 3, 50, 1, "MO_b2_", "Chapters 2, 4", "Chapter 2 boss",
     "A winged boss that fights in the air with a swarm of bats.", "", 0, "", false, 0, 0},
    {"t64", "The Hermit", 3, 64, 2, "MO_b3_", "Chapters 3, 4", "Chapter 3 boss",
     "A giant spider-like boss of the laboratory.", "", 0, "", false, 0, 0},
    {"t76", "The Magician", 3, 76, 3, "MO_boss4", "Chapter 4", "The last boss",
     "The last boss, made to be the perfect creature.", "", 0, "", false, 0, 0},
    {"frog", "Golden frog", 4, 91, 1, "MO_frog", "Chapter 2", "A hidden bonus",
     "A golden frog that gives a bonus when shot.", "", 0, "", false, 0, 0},
    {"life", "Life item", 4, -1, 2, "", "Chapters 1-4", "Gives back a life",
     "Shoot it to get a life back.", "312", 8, "5:39 7:81 9:28 11:6 13:60", false, 180, 0},
    {"coin", "Gold coin", 4, -1, 0, "", "Chapters 1-4", "Bonus points",
     "Shoot it for points.", "3B5", 3, kLookCoin, false, 0, -60},
    {"axe", "Cyril's axe", 4, -1, 0, "", "Chapter 1", "Thrown by Cyril",
     "The axe that Cyril swings and throws; it can be shot down.", "5BB", 1, "7:81 9:28", false, 90, 0},
    {"barrel", "Barrel", 4, -1, 0, "", "Chapter 1", "Can be shot",
     "A barrel that breaks when shot.", "688", 3, kLookCoin, false, 0, 0},
    {"crate", "Wooden crate", 4, -1, 0, "", "Chapter 1", "Can be shot",
     "A crate that breaks when shot; some hold items.", "36E", 3, kLookCoin, false, 0, 0},
    {"clock", "Grandfather clock", 4, -1, 0, "", "Chapter 1", "Four damage steps (Motion shows them)",
     "Breaks a piece at a time when shot.", "D12 D13 D14 D15", 3, kLookCoin, false, 0, 0},
    {"deer", "Deer head", 4, -1, 1, "", "Chapter 2", "A wall trophy",
     "A deer head on the mansion's wall.", "13A7 13A8", 6, kLookDeer, false, 180, 0},
    {"tank", "Aquarium", 4, -1, 1, "", "Chapter 2", "Breaks when shot",
     "A fish tank of the mansion.", "13AD 13AE 13AF 13B0", 6, kLookDeer, false, 0, 0},
    {"fish", "Human-faced fish", 4, -1, 1, "", "Chapter 2", "Lives in the aquarium",
     "A fish with a human face, one of the mansion's oddities.", "1352", 6, kLookDeer, false, 0, 0},
    {"t5", "MrG", 5, 5, 0, "MO_mrg", "Never (cut)", "Developer name BO_mr_g. Four motions of its own. Untextured",
     "A cut creature: skeleton, models and motions (walk, shout, punch, fall), never spawned.", "", 0, "", true,
     0, 0},
    {"t10", "Syndy", 5, 10, 0, "MO_synd", "Never (cut)", "Developer name BO_syndy. Untextured",
     "A cut body with its own motions, never spawned.", "", 0, "", true, 0, 0},
    {"t12", "Debu", 5, 12, 0, "MO_z_ben MO_z_chn", "Never (cut)", "Developer name BO_debu. Untextured",
     "A cut heavy zombie that borrows Bentley's and Samson's motions.", "", 0, "", true, 0, 0},
    {"t39", "Lubin", 5, 39, 0, "MO_dr_", "Never (cut)", "Developer name BO_lubin. Untextured",
     "A cut zombie in a doctor's coat.", "", 0, "", true, 0, 0},
    {"t52", "Disiprin", 5, 52, 0, kZombieMotions, "Never (cut)", "Developer name BO_disiprin. Untextured",
     "A cut zombie with the plain zombie's motions.", "", 0, "", true, 0, 0},
    {"t56", "Neozom", 5, 56, 0, kZombieMotions, "Never (cut)", "Developer name BO_neozom. Untextured",
     "A cut zombie with the plain zombie's motions.", "", 0, "", true, 0, 0},
    {"t66", "Baba", 5, 66, 0, "MO_z_kamae MO_z_walk", "Never (cut)", "Developer name BO_pbaba. Untextured",
     "A cut old woman zombie.", "", 0, "", true, 0, 0},
    {"t75", "Hiru", 5, 75, 0, "MO_hiru", "Never (cut)", "Developer name of its motions MO_hiru",
     "A cut leech creature with motions of its own.", "", 0, "", false, 0, 0},
    {"head", "The Hermit's second head", 5, -1, 2, "", "Never (cut)", "Model boss31_kao (0x1AC6), in no skeleton",
     "A second head for the Hermit next to the one the game uses; maybe a fly-eyed head (a guess).", "1AC6", 11,
     "5:53 9:81 11:11 17:98 19:83 21:23 23:17 29:23", false, 0, 0},
};

// Looks of the body types, in the order the table is searched.
struct LookRow {
  // Arcade body type, matched against GalleryEntry::type and not against the number in an entry's
  // key: the entry "t31" has type 47 and so finds the row for 47.
  std::int32_t type;
  // The area and the rows belong together. The same row string can stand under another area, as
  // kLookPlain does under 1 and 8, and then draws on different textures.
  GalleryLook look;
};
// Used with area 4 by the players and also by types 34, 35 and 36, so editing it recolours the
// Chapter 1 boss too.
constexpr const char* kLookPlayers = "7:81 9:1 11:45 15:48 19:117";
// Shared by the boss type 50 and by type 14, the second look of a player, both in area 7.
constexpr const char* kLookHanged = "5:66 7:81 9:103 11:28 13:92 17:32 19:118 29:87";
// Only two rows, used with areas 1 and 8 below and with area 2 for three of the cut bodies.
constexpr const char* kLookPlain = "7:81 9:28";
constexpr const char* kLookKageo = "5:66 7:81 9:50 11:6 13:110 17:94 19:106";
// Also dresses the researcher of type 19, who is drawn from the same area 7.
constexpr const char* kLookSamson = "5:39 7:81 9:28 13:37 19:118";
// Shared by types 18 and 23 and by the cut body 10, all in area 7.
constexpr const char* kLookRubin = "5:39 7:81 9:28 11:28 13:24 17:20 19:71 29:87";
// Shared by types 37 and 25, both in area 5.
constexpr const char* kLookDrake = "5:39 7:81 9:28 11:28 13:55 15:80 17:67 19:59";
// Shared by types 7 and 43 in area 1. The golden frog, type 91, has a row of its own in area 7.
constexpr const char* kLookFrog = "5:4 7:81 9:28 11:76";
// Searched from the top and the first match wins, so a second row for a type would never be
// reached. The types are in no numeric order, and some, such as 55, 69 and 78, have a look here
// without an entry in kEntries.
constexpr LookRow kLookRows[] = {
    {2, {4, kLookPlayers}},
    {13, {4, kLookPlayers}},
    {14, {7, kLookHanged}},
    {15, {4, kLookPlayers}},
    {34, {4, kLookPlayers}},
    {17, {1, kLookPlain}},
    {26, {3, kLookCoin}},
    {60, {11, "5:15 17:98 19:83 21:16 23:17"}},
    {11, {1, kLookPlain}},
    {28, {1, kLookPlain}},
    {29, {1, kLookPlain}},
    {24, {1, kLookKageo}},
    {57, {1, kLookKageo}},
    {3, {1, "5:66 7:81 9:28 11:61"}},
    {4, {6, "5:39 7:81 9:28 11:61"}},
    {30, {7, kLookSamson}},
    {33, {5, "5:39 7:81 9:28"}},
    {16, {3, kLookCoin}},
    {32, {5, "5:39 7:81 9:28 11:28 13:66 17:108 19:37"}},
    {31, {8, kLookPlain}},
    {53, {8, "5:39 7:81 9:73 11:0 13:60"}},
    {47, {8, kLookPlain}},
    {18, {7, kLookRubin}},
    {37, {5, kLookDrake}},
    {59, {8, "5:39 7:81 9:103 11:38 13:60"}},
    {0, {1, "5:27 7:81 9:28"}},
    {1, {3, kLookCoin}},
    {7, {1, kLookFrog}},
    {55, {1, "5:66 7:31 9:103 11:76"}},
    {6, {1, kLookPlain}},
    {48, {8, "5:85 7:81 9:103 11:0 13:60"}},
    {35, {4, kLookPlayers}},
    {36, {4, kLookPlayers}},
    {50, {7, kLookHanged}},
    {64, {11, "5:53 9:81 11:11 17:98 19:83 21:23 23:17 29:23"}},
    {76, {12, "1:34 5:15 13:37 21:16 23:17"}},
    {84, {9, "7:81 9:34 11:38"}},
    {83, {9, "5:39 7:81 9:105 11:92 15:52"}},
    {38, {7, "5:39 7:81 9:28 11:28 13:60 19:59"}},
    {68, {9, "7:90 9:102 11:38"}},
    {42, {3, kLookCoin}},
    {43, {1, kLookFrog}},
    {46, {1, "5:66 7:81 9:50 11:56"}},
    {41, {8, "5:39 7:81 9:28 11:6 13:60"}},
    {19, {7, kLookSamson}},
    {20, {6, kLookDeer}},
    {21, {1, kLookPlain}},
    {23, {7, kLookRubin}},
    {25, {5, kLookDrake}},
    {27, {6, "5:65 7:81 9:28 11:61 13:60 17:67 19:36"}},
    {78, {12, "5:15 21:16 23:17"}},
    {69, {10, "15:68 17:120 19:104"}},
    {91, {7, "5:39 7:81 9:28 11:61 13:24 17:20 19:71 29:87"}},
    {67, {2, "13:92"}},
};
// The array takes its size from its rows, so this check is what notices a row lost or added by
// accident. Change the number together with the table.
static_assert(sizeof(kLookRows) / sizeof(kLookRows[0]) == 54);

// Holds the types of the entries marked untextured, and none of them appears in kLookRows. The
// last field is shown to the user: Gallery::facts puts it in place of the entry's own facts.
constexpr CutLook kCutLooks[] = {
    {5, 2, kLookPlain, "BO_mr_g. Textures found: attract sheet (area 2). U: untextured"},
    {39, 2, kLookPlain, "BO_lubin. Textures found: attract sheet (area 2). U: untextured"},
    {52, 2, kLookPlain, "BO_disiprin. Textures found: attract (area 2). U: untextured"},
    {10, 7, kLookRubin, "BO_syndy. Textures found: Chapter 2 (area 7). U: untextured"},
    {12, 5, "5:39 7:81 9:28", "BO_debu. Textures: Bentley's places (area 5). U: untextured"},
    {56, 6, kLookDeer, "BO_neozom. Chest texture found: area 6. U: untextured"},
    {66, 3, kLookCoin, "BO_pbaba. Textures found: Chapter 1 (area 3). U: untextured"},
};

// Three kinds of row share the struct: a plain colour has chapter -1, a sky has a chapter and two
// model numbers, and a room sets the room flag with a position and yaw. Chapters count from 0, so
// "Chapter 4 sky" carries 3. The order is what the backdrop index selects, so moving a row changes
// what an index means.
constexpr Backdrop kBackdrops[kGalleryBackdropCount] = {
    {"Dark", -1, 0, {0, 0}, 0, {0.03f, 0.025f, 0.03f}, false, {0, 0, 0}, 0},
    {"Chapter 1 sky", 0, 1, {1544, 2601}, -9, {0, 0, 0}, false, {0, 0, 0}, 0},
    {"Chapter 2 sky", 1, 5, {1544, 4664}, -9, {0, 0, 0}, false, {0, 0, 0}, 0},
    {"Chapter 4 sky", 3, 12, {1544, 7456}, -9, {0, 0, 0}, false, {0, 0, 0}, 0},
    {"Grey", -1, 0, {0, 0}, 0, {0.32f, 0.32f, 0.34f}, false, {0, 0, 0}, 0},
    {"Blue", -1, 0, {0, 0}, 0, {0.08f, 0.13f, 0.26f}, false, {0, 0, 0}, 0},
    {"White", -1, 0, {0, 0}, 0, {0.85f, 0.85f, 0.85f}, false, {0, 0, 0}, 0},
    {"Bridge (Chapter 1)", 0, 1, {0, 0}, 0, {0, 0, 0}, true, {-12.3f, -18.0f, -375.7f}, 3.199f},
    {"Mansion corridor (Chapter 2)", 1, 6, {0, 0}, 0, {0, 0, 0}, true, {370.0f, -20.8f, -3.1f}, 1.573f},
};

// The order must match blood.color: Gallery::lookRows uses 0 to 3 as variant numbers, while
// Gallery::colourStep takes 4 as the fixed yellow and 5 as the custom colour.
constexpr const char* kBloodColours[] = {"Red", "Green", "Blue", "Purple", "Yellow", "Custom"};
constexpr const char* kCreatureBlood[] = {"Own Color Each", "Rainbow Cycle", "Off"};
constexpr const char* kParts[] = {"Head", "Right Arm", "Left Arm", "Body", "Legs"};

struct RainbowSpeed {
  // Rainbow turns per 60 units of the gallery clock, since Gallery::bloodOptions takes the
  // fraction of speed * clock / 60. At 0.2 one turn takes 300 units, at 4/9 it takes 135.
  float speed;
  const char* name;
};
// Sorted from slow to fast, and speedClass returns positions in this table. A new speed needs a
// new threshold there and a new modulus in galleryRainbowSpeedStep.
constexpr RainbowSpeed kSpeeds[] = {{0.0f, "Still"}, {0.1f, "Slow"}, {0.2f, "Normal"}, {4.0f / 9.0f, "Fast"}};

// Sorts any speed into one of the four named classes, so a value that is not exactly in kSpeeds
// still has a name and a place to step from. The limits 0.15 and 0.3 lie between neighbouring
// speeds, which also keeps float rounding from moving 0.1 or 0.2 into another class.
int speedClass(float speed) {
  // Written as a negation so that NaN lands here with zero and negative speeds; speed <= 0 would
  // let NaN through to the fastest class.
  if (!(speed > 0)) return 0;
  if (speed < 0.15f) return 1;
  if (speed < 0.3f) return 2;
  return 3;
}

// The upper bound is inclusive: callers pass the last valid index, not the count.
int clampIndex(int value, int last) { return std::clamp(value, 0, last); }

}  // namespace

// GalleryEntry::category indexes this list, so the order is fixed by the numbers in kEntries. The
// extern declaration in the header gives the array external linkage; a const array defined without
// it would be private to its source file.
const char* const kGalleryCategoryNames[kGalleryCategoryCount] = {"Players", "Humans", "Creatures",
                                                                "Bosses", "Items", "Cut Content"};

// The table is copied into the vector on the first call, and C++ makes that initialisation safe
// when threads race for it. The list is const and never rebuilt, so references to entries hold
// until the program's statics are destroyed.
const std::vector<GalleryEntry>& galleryEntries() {
  static const std::vector<GalleryEntry> entries(std::begin(kEntries), std::end(kEntries));
  return entries;
}

const char* galleryCategoryName(int category) {
  // An empty string and not null, so Gallery::group can build a std::string from any category.
  return category >= 0 && category < kGalleryCategoryCount ? kGalleryCategoryNames[category] : "";
}

// The pointer leads into the constant table and needs no release. Type -1 matches no row, so a
// still model gets null here.
const CutLook* galleryCutLook(int type) {
  for (const CutLook& row : kCutLooks)
    if (row.type == type) return &row;
  return nullptr;
}

GalleryLook galleryLook(int type) {
  // Read again on each call, unlike the forced chapter in entryChapter, so a change of the
  // variable takes effect at the next lookup.
  if (const char* env = std::getenv("VESK_GALLERY_LOOK")) {
    int t = 0, area = 0;
    char rows[200] = {};
    // "11:8:7:81 9:28" reads as type 11, area 8 and rows "7:81 9:28": the last field takes
    // everything up to a line end, colons and spaces included. The width 199 leaves room for the
    // terminator in the 200 bytes.
    const int read = std::sscanf(env, "%d:%d:%199[^\n]", &t, &area, rows);
    // Type and area are enough; "11:8" overrides the area and leaves the body without rows. A
    // malformed text or another type falls through to the tables.
    if (read >= 2 && t == type) {
      // The override's text lives until the next override replaces it.
      static std::mutex lock;
      // The array rows ends with this call, so the text is copied into a static string before a
      // pointer to it is returned.
      static std::string kept;
      std::lock_guard<std::mutex> hold(lock);
      kept = read >= 3 ? rows : "";
      return {area, kept.c_str()};
    }
  }
  // Asked before kLookRows, so a type listed in both tables would take its cut look.
  if (const CutLook* cut = galleryCutLook(type)) return {cut->area, cut->rows};
  for (const LookRow& row : kLookRows)
    if (row.type == type) return row.look;
  // Reached by types in neither table, such as 75; null rows mean that no colour rows are applied.
  return {0, nullptr};
}

// Index 12 gives the last backdrop and -3 the first, so the reference is valid for any int.
const Backdrop& galleryBackdrop(int index) { return kBackdrops[clampIndex(index, kGalleryBackdropCount - 1)]; }

int galleryBackgroundCount() { return kGalleryBackdropCount; }

// Goes through galleryBackdrop, so name and backdrop are clamped alike and always belong together.
const char* galleryBackgroundName(int index) { return galleryBackdrop(index).name; }

// The 5 is the last index of kBloodColours and has to follow a change in that table's length.
const char* galleryBloodColorName(int index) { return kBloodColours[clampIndex(index, 5)]; }

// Works for speeds between the listed ones too: 0.25 is named "Normal".
const char* galleryRainbowSpeedName(float speed) { return kSpeeds[speedClass(speed)].name; }

// Moves to the neighbouring class and returns that class's listed speed, so an odd value snaps to
// the table: 0.12 with direction 1 becomes 0.2.
float galleryRainbowSpeedStep(float speed, int direction) {
  // The remainder of a negative number is negative in C++, so 4 is added and the remainder taken
  // again. From "Still" with direction -1 this is (-1 + 4) % 4 = 3, which wraps round to "Fast".
  const int next = ((speedClass(speed) + direction) % 4 + 4) % 4;
  return kSpeeds[next].speed;
}

// As with the blood colours, the 2 is the last index of its table.
const char* galleryCreatureBloodName(int index) { return kCreatureBlood[clampIndex(index, 2)]; }

// Not clamped like the setting names above: a part outside 0..4 has no name and must not borrow a
// neighbour's.
const char* galleryPartName(int part) { return part >= 0 && part < 5 ? kParts[part] : ""; }

int entryChapter(const GalleryEntry& entry) {
  // -1 stands for no override. The value is fixed at the first call, so every entry sees the same
  // chapter for the whole run even if the variable changes.
  static const int forced = [] {
    const char* env = std::getenv("VESK_GALLERY_STAGE");
    // Chapters count from 0 here, so "3" means Chapter 4, and larger numbers are clamped to it.
    // Text that is not a number reads as 0 and forces the first chapter.
    return env ? std::clamp(std::atoi(env), 0, 3) : -1;
  }();
  return forced >= 0 ? forced : entry.chapter;
}

}  // namespace vesk::game
