// Where a level-meter scale puts its ticks and labels.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "console/core/meters/ScaleMarks.h"

namespace {

struct Label {
  int pixel;
  const char* text;
};

struct ScaleCase {
  const char* name;
  TScaleRange range;
  int length;
  std::vector<Label> labels;
  int closingTick;
};

TEST(ScaleMarks, VerticalLabelsLandOnThePixelsOfTheirValues) {
  const ScaleCase cases[] = {
      {"RDS level",
       {0.01f, 8.0f, 2.0f, 10, false},
       192,
       {{10, "8"}, {53, "6"}, {96, "4"}, {139, "2"}, {182, "0"}},
       182},
      {"pilot level",
       {0.01f, 12.0f, 2.0f, 10, false},
       192,
       {{10, "12"}, {39, "10"}, {67, "8"}, {96, "6"}, {125, "4"}, {153, "2"}, {182, "0"}},
       182},
      // The upper end 0.0001 prints as "0"; -25 lands on the track's last pixel.
      {"limiters",
       {-25.0f, 0.0001f, 5.0f, 10, false},
       236,
       {{10, "0"}, {53, "-5"}, {96, "-10"}, {140, "-15"}, {183, "-20"}, {226, "-25"}},
       226},
      // -38 itself is no step from 12: the last label is -36, the closing tick marks the end.
      {"audio levels",
       {-38.0f, 12.0f, 6.0f, 10, false},
       236,
       {{10, "12"},
        {36, "6"},
        {62, "0"},
        {88, "-6"},
        {114, "-12"},
        {140, "-18"},
        {166, "-24"},
        {191, "-30"},
        {217, "-36"}},
       226},
      {"step 0", {0.0f, 100.0f, 0.0f, 10, false}, 192, {{10, "100"}}, 182},
      // Half a pixel rounds to even (0), so the walk ends after the first label.
      {"step of half a pixel", {0.0f, 100.0f, 0.25f, 0, false}, 200, {{0, "100"}}, 200},
      {"negative step", {0.0f, 100.0f, -10.0f, 10, false}, 192, {{10, "100"}}, 182},
      {"not a number",
       {0.0f, 100.0f, std::numeric_limits<float>::quiet_NaN(), 10, false},
       192,
       {{10, "100"}},
       182},
      {"range not positive", {5.0f, 5.0f, 1.0f, 10, false}, 192, {{10, "5"}}, 182},
      {"track shorter than nothing", {0.0f, 100.0f, 10.0f, 30, false}, 50, {}, 20},
      {"track of one pixel", {0.0f, 100.0f, 100.0f, 0, false}, 1, {{0, "100"}, {1, "0"}}, 1},
  };
  for (const ScaleCase& c : cases) {
    const TScaleMarks marks = ScaleMarks(c.range, c.length);
    std::vector<std::pair<int, QString>> got, want;
    for (const TScaleMark& m : marks.Labelled) got.emplace_back(m.Pixel, m.Text);
    for (const Label& l : c.labels) want.emplace_back(l.pixel, QString::fromLatin1(l.text));
    EXPECT_EQ(got, want) << c.name;
    EXPECT_TRUE(marks.HasClosingTick) << c.name;
    EXPECT_EQ(marks.ClosingTick, c.closingTick) << c.name;
  }
}

TEST(ScaleMarks, HorizontalLabelsRunFromMinAtTheLeftWithoutAClosingTick) {
  const TScaleMarks marks = ScaleMarks({-38.0f, 12.0f, 6.0f, 10, true}, 236);
  ASSERT_EQ(marks.Labelled.size(), 9u);
  EXPECT_EQ(marks.Labelled.front().Pixel, 10);
  EXPECT_EQ(marks.Labelled.front().Text, QStringLiteral("-38"));
  EXPECT_EQ(marks.Labelled[1].Pixel, 36);  // -32: 6 / 50 of 216 pixels
  EXPECT_EQ(marks.Labelled.back().Pixel, 217);
  EXPECT_EQ(marks.Labelled.back().Text, QStringLiteral("10"));
  EXPECT_FALSE(marks.HasClosingTick);
}

TEST(ScaleMarks, HorizontalLabelStaysWithinTheControl) {
  EXPECT_EQ(HorizontalLabelLeft(50, 20, 200), 40);    // centred under its tick
  EXPECT_EQ(HorizontalLabelLeft(5, 20, 200), 0);      // not past the left edge
  EXPECT_EQ(HorizontalLabelLeft(195, 20, 200), 180);  // nor the right one
  EXPECT_EQ(HorizontalLabelLeft(5, 30, 20), -10);     // wider than the control: its right edge wins
}

}  // namespace
