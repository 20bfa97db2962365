/*
 * Checks that attributes read their source again on each Get, first on their own, then through
 * widget declarations, and last through visibility and enabled state inherited from ancestors. The
 * tests change a source after binding it, so a value cached at binding time would fail. FScore
 * counts its reads and SScoreView exposes a score, which lets the tests see when and from where a
 * value came.
 */
#include "CoreMinimal.h"
#include "Misc/Attribute.h"
#include "Widgets/Images/SImage.h"
#include "Widgets/SBoxPanel.h"

#include <gtest/gtest.h>

namespace
{
	class FScore : public TSharedFromThis<FScore>
	{
	public:
		int32 GetValue() const
		{
			++Reads;
			return Value;
		}

		int32 Value = 0;
		// Mutable because the bound getter is const and still has to count its calls.
		mutable int32 Reads = 0;
	};

	// A widget whose getter is bound to itself, as widgets bind their own attributes.
	class SScoreView : public SLeafWidget
	{
	public:
		SLATE_BEGIN_ARGS(SScoreView)
			{
			}
			SLATE_ATTRIBUTE(int32, Score)
		SLATE_END_ARGS()

		void Construct(const FArguments& InArgs) { Score = InArgs._Score; }
		// The fallback of -1 tells an undeclared score apart from the scores used in these tests.
		int32 ReadScore() const { return Score.Get(-1); }
		EVisibility GetShownWhenPositive() const
		{
			return Score.Get() > 0 ? EVisibility::Visible : EVisibility::Collapsed;
		}

		TAttribute<int32> Score;
	};
}

TEST(Attribute, IsReadFromItsSourceOnEveryGet)
{
	const TSharedRef<FScore> Score = MakeShared<FScore>();
	int32 Lambda = 1;
	struct FCase
	{
		const char* Name;
		TAttribute<int32> Attribute;
		TFunction<void(int32)> Change;
	};
	// The raw member case does not own Score; it works because Score outlives the array. The
	// lambdas likewise capture locals declared before it.
	const FCase Cases[] = {
		{"value", TAttribute<int32>(7), [](int32) {}},
		{"lambda", TAttribute<int32>::Create([&Lambda]() { return Lambda; }),
			[&Lambda](int32 NewValue) { Lambda = NewValue; }},
		{"shared member", TAttribute<int32>(Score, &FScore::GetValue),
			[&Score](int32 NewValue) { Score->Value = NewValue; }},
		{"raw member", TAttribute<int32>(&Score.Get(), &FScore::GetValue),
			[&Score](int32 NewValue) { Score->Value = NewValue; }},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const int32 Before = Case.Attribute.Get();
		Case.Change(42);
		// A plain value is set but not bound, so it must stay at 7, while the bound cases must
		// move to 42.
		const bool bFixed = !Case.Attribute.IsBound();
		EXPECT_EQ(Case.Attribute.Get(), bFixed ? Before : 42);
		EXPECT_TRUE(Case.Attribute.IsSet());
		// Both member cases share one Score. Without this reset the raw case would start at 42,
		// and its check would pass even if the value were cached.
		Case.Change(0);
	}
}

TEST(Attribute, UnsetGivesTheDefaultAndAGoneOwnerKeepsTheLastValue)
{
	TAttribute<int32> Unset;
	EXPECT_FALSE(Unset.IsSet());
	EXPECT_EQ(Unset.Get(5), 5);

	TSharedPtr<FScore> Score = MakeShared<FScore>();
	Score->Value = 3;
	const TAttribute<int32> Bound(Score.ToSharedRef(), &FScore::GetValue);
	EXPECT_EQ(Bound.Get(), 3);
	// Drops the last strong reference. Bound must not keep its owner alive, and it must still give
	// the 3 read while the owner existed.
	Score.Reset();
	EXPECT_FALSE(Bound.IsBound());
	EXPECT_EQ(Bound.Get(), 3);
}

TEST(Attribute, DeclaredWidgetAttributesFollowTheirSource)
{
	int32 Points = 2;
	const TSharedRef<SScoreView> FromLambda = SNew(SScoreView).Score_Lambda([&Points]() { return Points; });
	const TSharedRef<FScore> Score = MakeShared<FScore>();
	const TSharedRef<SScoreView> FromMember = SNew(SScoreView).Score(Score, &FScore::GetValue);
	const TSharedRef<SScoreView> FromValue = SNew(SScoreView).Score(9);

	Points = 5;
	Score->Value = 6;
	EXPECT_EQ(FromLambda->ReadScore(), 5);
	EXPECT_EQ(FromMember->ReadScore(), 6);
	EXPECT_EQ(FromValue->ReadScore(), 9);
	const TSharedRef<SScoreView> Unset = SNew(SScoreView);
	EXPECT_EQ(Unset->ReadScore(), -1);

	// Earlier checks have already read the score, so the test compares the growth: two calls must
	// add exactly two reads.
	const int32 ReadsBefore = Score->Reads;
	FromMember->ReadScore();
	FromMember->ReadScore();
	EXPECT_EQ(Score->Reads, ReadsBefore + 2);
}

TEST(Attribute, VisibilityBoundToTheWidgetItselfIsWeak)
{
	TSharedPtr<SScoreView> View = SNew(SScoreView).Score(1);
	const TSharedRef<SImage> Image = SNew(SImage).Visibility(View.Get(), &SScoreView::GetShownWhenPositive);
	EXPECT_EQ(Image->GetVisibility(), EVisibility::Visible);
	// Replaces the declared 1 on the view, and the image follows because its getter looks at the
	// view's current score.
	View->Score = 0;
	EXPECT_EQ(Image->GetVisibility(), EVisibility::Collapsed);

	View.Reset();
	// The view is gone, so this is the last value read. Collapsed differs from the usual default
	// of Visible, which shows that the binding did not fall back to it.
	EXPECT_EQ(Image->GetVisibility(), EVisibility::Collapsed);
}

TEST(Attribute, DisabledOrCollapsedAncestorsCountForEveryDescendant)
{
	bool bEnabled = true;
	EVisibility RowVisibility = EVisibility::Visible;
	TSharedPtr<SImage> Leaf;
	TSharedPtr<SHorizontalBox> Row;
	// clang-format off
	const TSharedRef<SVerticalBox> Root = SNew(SVerticalBox).IsEnabled_Lambda([&bEnabled]() { return bEnabled; })
		+ SVerticalBox::Slot().AutoHeight()
		[
			SAssignNew(Row, SHorizontalBox).Visibility_Lambda([&RowVisibility]() { return RowVisibility; })
			+ SHorizontalBox::Slot().FillWidth(1.0f)
			[
				SAssignNew(Leaf, SImage)
			]
		];
	// clang-format on

	EXPECT_TRUE(Leaf->IsEnabledInHierarchy());
	EXPECT_TRUE(Leaf->IsVisibleInHierarchy());
	bEnabled = false;
	// The leaf's own state stays true; the disabled root counts only when the ancestors are
	// climbed.
	EXPECT_TRUE(Leaf->IsEnabled());
	EXPECT_FALSE(Leaf->IsEnabledInHierarchy());
	// Collapses the middle widget, so the check has to look at the row and not just at the leaf
	// and the root.
	RowVisibility = EVisibility::Collapsed;
	EXPECT_FALSE(Leaf->IsVisibleInHierarchy());
	// Slots do not appear in the parent chain: the leaf leads straight to the row, and the row to
	// the root.
	EXPECT_EQ(Leaf->GetParentWidget(), Row);
	EXPECT_EQ(Row->GetParentWidget(), StaticCastSharedRef<SWidget>(Root).ToSharedPtr());
}
