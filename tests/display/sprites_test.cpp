// The sprite set's two lookups over the one list of pictures: by index, and by name with the
// letter case ignored; both refuse what the set does not hold.
#include "display/sprites.h"

#include <gtest/gtest.h>

#include <string>

namespace vx {
namespace {

// Holds the sprite set to its fixed picture list through both lookups. Results are compared by
// address, so a lookup by name must return the very item stored at the index, not an equal copy.
// Requests for what the set lacks must throw, with the text checked exactly.
TEST(SpriteSet, EveryPictureOfTheListIsAtItsIndexWithItsNameAndSize) {
  TDXImageList list;
  ASSERT_EQ(list.Count(), kPictureCount);
  for (std::int32_t i = 0; i < kPictureCount; ++i) {
    const TPictureItem& item = list.PictureAt(i);
    EXPECT_EQ(item.Name, kPictureList[i].Name) << i;
    EXPECT_EQ(PictureWidth(item), kPictureList[i].Width) << item.Name;
    EXPECT_EQ(PictureHeight(item), kPictureList[i].Height) << item.Name;
    EXPECT_EQ(&list.FindPicture(kPictureList[i].Name), &item) << item.Name;
  }
}

TEST(SpriteSet, NamesAreFoundWhateverTheirLetterCase) {
  TDXImageList list;
  struct Case {
    const char* name;
    std::int32_t index;
  } cases[] = {
      {"jet", kJetPicture},    {"JET", kJetPicture},    {"Jet", kJetPicture},
      {"jEt", kJetPicture},    {"SLEPKA", kHenPicture}, {"Buum3", kExplosion3Picture},
      {"uvoD", kIntroPicture},
  };
  for (const Case& c : cases)
    EXPECT_EQ(&list.FindPicture(c.name), &list.PictureAt(c.index)) << c.name;
}

// ADD_FAILURE is reached only if the lookup returns without throwing.
TEST(SpriteSet, AMissingNameOrIndexIsAnErrorThatNamesIt) {
  TDXImageList list;
  // Near misses of "jet": a longer name, a prefix and a trailing space must not match, so names
  // are neither trimmed nor compared in part.
  struct NameCase {
    const char* name;
    const char* message;
  } names[] = {
      {"jets", "Image 'jets' not found"},
      {"je", "Image 'je' not found"},
      {"", "Image '' not found"},
      {"jet ", "Image 'jet ' not found"},
  };
  for (const NameCase& c : names) {
    try {
      list.FindPicture(c.name);
      ADD_FAILURE() << "found " << c.name;
    } catch (const EImageListError& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
  // Covers both sides of the valid range, with the count itself as the first index past the end.
  // The cast gives the list a single element type.
  for (std::int32_t index : {-1, std::int32_t{kPictureCount}, 1000}) {
    try {
      list.PictureAt(index);
      ADD_FAILURE() << "found index " << index;
    } catch (const EImageListError& e) {
      EXPECT_EQ(std::string(e.what()), "List index out of bounds (" + std::to_string(index) + ")");
    }
  }
}

}  // namespace
}  // namespace vx
