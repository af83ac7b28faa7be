/*
 * Checks the texts the gallery shows for the selected entry, and the picture lookup behind card.
 * Both depend on what select or pick last chose, so each check follows a new selection or a motion
 * step.
 */
#include "tests/game/gallery/gallery_fixture.h"

namespace vesk::test {
namespace {

TEST_F(GalleryTest, LabelsDescribeTheCatalogueEntry) {
  openGallery();
  gallery.select(0);
  EXPECT_EQ(gallery.key(), "t2");
  EXPECT_EQ(gallery.name(), "Corwin Vardell");
  EXPECT_EQ(gallery.group(), "Players");
  EXPECT_EQ(gallery.sourceLabel(), "Arcade");
  EXPECT_EQ(gallery.motionLabel(), "1 / 3:  Idle  (p_kamae)");
  // Stepping back from the first motion wraps to the last. Death is third although its motion
  // number, 9, is below the walk's 20, so the list does not follow the file's numbering.
  gallery.nextMotion(-1);
  EXPECT_EQ(gallery.motionLabel(), "3 / 3:  Death  (p_dead)");
  gallery.custom = game::galleryEntries()[0];
  gallery.custom.motions = "MO_zz";
  gallery.useCustom = true;
  // pick has to run while useCustom is set: it gathers the motions by the custom prefix, and that
  // list outlives the flag.
  gallery.pick();
  gallery.useCustom = false;  // the labels still read the catalogue's entry
  EXPECT_EQ(gallery.key(), "t2");
  gallery.nextMotion(0);
  EXPECT_EQ(gallery.motionLabel(), "1 / 1:  zz_odd") << "a name with no kind stands alone";

  gallery.select(59);  // the aquarium: four models
  EXPECT_EQ(gallery.motionLabel(), "Step 1 / 4  (whole)");
  gallery.nextMotion(1);
  EXPECT_EQ(gallery.motionLabel(), "Step 2 / 4  (damaged)");
  gallery.select(60);  // one model
  EXPECT_EQ(gallery.motionLabel(), "");
  gallery.select(22);  // no skeleton here
  EXPECT_EQ(gallery.motionLabel(), "-");

  gallery.select(61);  // a cut body: its facts are the cut look's note
  EXPECT_EQ(gallery.facts(), "BO_mr_g. Textures found: attract sheet (area 2). U: untextured");
  gallery.select(15);
  EXPECT_EQ(gallery.facts(), "Type A-1. Hit points 100 (a few have 120 or 160)");
  EXPECT_EQ(gallery.where(), "Chapters 1-4");
}

TEST_F(GalleryTest, CardsOnlyForBossesWithAPcFolder) {
  openGallery();
  int w = -1, h = -1;
  gallery.select(46);
  EXPECT_EQ(gallery.card(w, h), nullptr) << "no PC folder";
  gallery.paths.pc = dir.file("no-pc");
  EXPECT_EQ(gallery.card(w, h), nullptr) << "no sprite file";
  EXPECT_EQ(gallery.cards.count("t35"), 1u) << "the failure is remembered";
  // An empty entry under the key marks a failed load, and card still answers null for it.
  EXPECT_TRUE(gallery.cards["t35"].empty());
  EXPECT_EQ(gallery.card(w, h), nullptr);
  gallery.select(0);
  EXPECT_EQ(gallery.card(w, h), nullptr);
  EXPECT_EQ(gallery.cards.count("t2"), 0u);
  // The failed calls leave the caller's width and height untouched.
  EXPECT_EQ(w, -1);
}

}  // namespace
}  // namespace vesk::test
