/*
 * Drives the tool box through its real buttons and checks the windows, file dialogs, status text
 * and image files that result. The first tests cover the tool box as a window: it opens once,
 * outlives the main window and opens the save manager. The channel mix tests write input images
 * into a scratch folder, queue the answers for the scripted file dialogs, click the mix button and
 * then read the status and the output file. The answers must be queued before the click, in the
 * order in which the dialogs ask for them.
 */
#include "MainWindow/SVandelWindow.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Framework/Application/SlateApplication.h"
#include "HAL/FileManager.h"
#include "IImageWrapperModule.h"
#include "ImageCore.h"
#include "Misc/AutomationTest.h"
#include "Misc/FileHelper.h"
#include "Misc/MessageDialogScript.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "Saves/SVandelSaveWindow.h"
#include "Testing/DesktopPlatformScript.h"
#include "VandelMainWindowTestFixture.h"
#include "VandelTestImages.h"
#include "VandelToolBoxTestFixture.h"
#include "VandelTestWorld.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SComboBox.h"
#include "Widgets/SWindow.h"
#include "Widgets/Text/STextBlock.h"

namespace
{
	constexpr EAutomationTestFlags ToolBoxTestFlags =
		EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter;

	const FString SaveManagerTitle(TEXT("存档管理"));

	int32 CountWindows(const FString& Title)
	{
		// Titles are compared whole, so a second tool box would raise the count to 2.
		return FSlateTestDriver::GetOpenWindows()
			.FilterByPredicate([&Title](const TSharedRef<SWindow>& Open)
		{
			return Open->GetTitle().ToString() == Title;
		}).Num();
	}

	/** The scopes the open save manager offers: the public saves, and the chunk it was opened for. */
	TArray<FString> ReadSaveManagerScopes()
	{
		const TSharedPtr<SWindow> Window = FSlateTestDriver::FindWindow(SaveManagerTitle);
		if (!Window.IsValid())
		{
			// A placeholder entry makes the caller's comparison fail with a readable text when the
			// window did not open.
			return {TEXT("<no save manager>")};
		}
		// The scopes are in the second combo box found in the window. Adding or moving a combo box
		// ahead of it shifts this index.
		return FSlateTestDriver::ListItems(
			FSlateTestDriver::FindAllOfType<SComboBox<TSharedPtr<FString>>>(Window.ToSharedRef())[1]);
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelToolBoxOpensOnceTest, "VandelEditor.ToolBox.OpensOnce", ToolBoxTestFlags)

bool FVandelToolBoxOpensOnceTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	FVandelMainWindowUnderTest Window;
	Window.GetContent()->SwitchToPanel();
	TestTrue(TEXT("the tool-box button"), ClickToolBoxButton(Window));
	TSharedPtr<SWindow> ToolBox = FSlateTestDriver::FindWindow(ToolBoxTitle);
	if (!TestTrue(TEXT("the tool box opens"), ToolBox.IsValid()))
	{
		return false;
	}
	TestEqual(TEXT("client size"), ToolBox->GetClientSizeInScreen(), FVector2D(360.0, 150.0));
	TestFalse(TEXT("no maximise button"), ToolBox->HasMaximizeBox());
	TestFalse(TEXT("no minimise button"), ToolBox->HasMinimizeBox());
	TestFalse(TEXT("top-level"), ToolBox->GetParentWindow().IsValid());
	TestTrue(TEXT("the mix button"),
		FSlateTestDriver::FindWithToolTip<SButton>(ToolBox.ToSharedRef(),
			TEXT("图片通道混合：底图保留 RGB，把第二张图的 R 通道写入 A，输出 PNG"))
			.IsValid());

	// Taken before the second click, so the check is for exactly one more flash, whatever the
	// count was by then.
	const int32 Flashes = ToolBox->GetFlashCount();
	TestTrue(TEXT("clicked again"), ClickToolBoxButton(Window));
	TestEqual(TEXT("one tool box"), CountWindows(ToolBoxTitle), 1);
	TestEqual(TEXT("the open one flashes"), ToolBox->GetFlashCount(), Flashes + 1);

	// Destroyed at once and released here, so the window found after the next click can only be a
	// new one.
	FSlateApplication::Get().DestroyWindowImmediately(ToolBox.ToSharedRef());
	ToolBox.Reset();
	TestTrue(TEXT("clicked after closing"), ClickToolBoxButton(Window));
	TestTrue(TEXT("a new tool box"), FSlateTestDriver::FindWindow(ToolBoxTitle).IsValid());
	CloseIfOpen(ToolBoxTitle);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelToolBoxSaveManagerTest, "VandelEditor.ToolBox.OpensTheSaveManager",
	ToolBoxTestFlags)

bool FVandelToolBoxSaveManagerTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	FScopedMessageDialogScript Dialogs({}, false);
	// Stands before the main window is created; the save manager opened from that window is then
	// expected to offer chunk 4001 beside the public saves.
	FVandelRememberedChunk Remembered(TEXT("4001"));
	// Declared outside the block, so this reference is still held when the main window's fixture
	// is destroyed at the closing brace.
	TSharedPtr<SWindow> ToolBox;
	{
		FVandelMainWindowUnderTest Window;
		Window.GetContent()->SwitchToPanel();
		ClickToolBoxButton(Window);
		ToolBox = FSlateTestDriver::FindWindow(ToolBoxTitle);
		if (!TestTrue(TEXT("the tool box opens"), ToolBox.IsValid()))
		{
			return false;
		}
		TestTrue(TEXT("save manager clicked"), FSlateTestDriver::ClickButton(ToolBox.ToSharedRef(), SaveManagerTitle));
		TestEqual(TEXT("for the selected chunk"), ReadSaveManagerScopes(),
			TArray<FString>{TEXT("公共存档"), TEXT("chunk 4001")});
		// Closed before the second click further down, so that the later read finds the save
		// manager opened without a main window and not this one.
		CloseIfOpen(SaveManagerTitle);
		FSlateTestDriver().Tick();
	}

	// The main window is gone; the tool box stays and its buttons no longer reach it.
	TestTrue(TEXT("the tool box outlives the main window"), FSlateTestDriver::IsOpen(ToolBox.ToSharedRef()));
	// What is checked is that the button can still be found and clicked after the main window has
	// gone.
	TestTrue(TEXT("the mix button does nothing"),
		FSlateTestDriver::ClickButton(ToolBox.ToSharedRef(), TEXT("通道混合 (RGB + A)")));
	TestTrue(TEXT("save manager clicked again"),
		FSlateTestDriver::ClickButton(ToolBox.ToSharedRef(), SaveManagerTitle));
	// The chunk came from the main window's selection, so without that window just the public
	// scope is left.
	TestEqual(TEXT("without a chunk"), ReadSaveManagerScopes(), TArray<FString>{TEXT("公共存档")});
	CloseIfOpen(SaveManagerTitle);
	CloseIfOpen(ToolBoxTitle);
	FSlateTestDriver().Tick();
	return true;
}

namespace
{
	// Pairs of a description and its patterns, separated by "|". Both open dialogs are compared
	// with the whole string, so a format added to the tool box has to be added here as well, in
	// the description and in the patterns.
	const TCHAR* const ImageFilter =
		TEXT("图片 (*.png;*.jpg;*.jpeg;*.bmp;*.tga)|*.png;*.jpg;*.jpeg;*.bmp;*.tga|所有文件 (*.*)|*.*");
	const FLinearColor MixSuccessColor(0.25f, 0.85f, 0.35f, 1.0f);
	const FLinearColor MixFailureColor(1.0f, 0.35f, 0.35f, 1.0f);

	/** A PNG file read back as 8-bit BGRA; unset when it is missing or not a PNG. */
	TOptional<FImage> ReadPng(const FString& Path)
	{
		TArray64<uint8> Bytes;
		FImage Decoded;
		// The image wrapper detects the format by itself and would also decode a JPEG or BMP named
		// ".png", so the letters of the PNG signature are checked first. The length test comes
		// before them because an empty or very short file has no such bytes to read.
		if (!FFileHelper::LoadFileToArray(Bytes, *Path) || Bytes.Num() < 8 || Bytes[1] != 'P' || Bytes[2] != 'N'
			|| !GetImageWrapper().DecompressImage(Bytes.GetData(), Bytes.Num(), Decoded))
		{
			return {};
		}
		FImage Bgra;
		// Converted to four bytes a pixel whatever format the file decoded to, which
		// FindWrongPixel relies on for its offsets.
		Decoded.CopyTo(Bgra, ERawImageFormat::BGRA8, EGammaSpace::sRGB);
		return Bgra;
	}

	/** The first pixel of Image that differs from the expected one by more than Tolerance, described; empty if none. */
	FString FindWrongPixel(const FImage& Image, const FPixelAt& Expected, int32 Tolerance)
	{
		for (int32 Y = 0; Y < Image.SizeY; ++Y)
		{
			for (int32 X = 0; X < Image.SizeX; ++X)
			{
				// Byte offset of the pixel, row by row. In an image 5 wide, pixel (2, 1) is at 4 *
				// (1 * 5 + 2) = 28. Y is widened first so that the product cannot overflow 32
				// bits.
				const int64 At = 4 * (int64(Y) * Image.SizeX + X);
				const FColor Want = Expected(X, Y);
				const uint8 Got[4] = {Image.RawData[At], Image.RawData[At + 1], Image.RawData[At + 2],
					Image.RawData[At + 3]};
				// Listed in the memory order of BGRA8, while the FColor constructor used in the
				// tables takes red, green, blue, alpha.
				const uint8 Wanted[4] = {Want.B, Want.G, Want.R, Want.A};
				for (int32 Channel = 0; Channel < 4; ++Channel)
				{
					// A difference equal to Tolerance still passes: with 4, a wanted 200 accepts
					// 196 to 204.
					if (FMath::Abs(int32(Got[Channel]) - int32(Wanted[Channel])) > Tolerance)
					{
						return FString::Printf(TEXT("(%d, %d) is BGRA %d %d %d %d, not %d %d %d %d"), X, Y, Got[0],
							Got[1], Got[2], Got[3], Wanted[0], Wanted[1], Wanted[2], Wanted[3]);
					}
				}
			}
		}
		return FString();
	}
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelChannelMixFormatsTest, "VandelEditor.ToolBox.ChannelMixOfEachFormat",
	ToolBoxTestFlags)

bool FVandelChannelMixFormatsTest::RunTest(const FString& Parameters)
{
	// One run of the mix: two input images of a given format and size, the name typed for the
	// output, and what must come out.
	struct FCase
	{
		const TCHAR* Name;
		EImageFile BaseKind;
		int32 BaseWidth;
		int32 BaseHeight;
		// Some bases carry an alpha of their own, which must not reach the output: the TGA base
		// has 10 and its result is expected to have 150.
		FPixelAt Base;
		EImageFile ChannelKind;
		int32 ChannelWidth;
		int32 ChannelHeight;
		// In the first three cases red differs from the other channels, so taking the wrong one
		// shows. The PNG channel (200, 10, 20, 40) must give an alpha of 200, not 10, 20 or 40.
		FPixelAt Channel;
		/** The name typed into the save dialog, relative to the scratch folder, and the file written. */
		const TCHAR* SaveAs;
		// Differs from SaveAs where the typed name has no extension: "new/folder/mixed" is written
		// as "new/folder/mixed.png", while "Mixed.PNG" keeps its capitals.
		const TCHAR* Written;
		/** The output's pixels: the base's colour with the channel's red as alpha. */
		FPixelAt Expected;
		/** How far a pixel may be off: lossy JPEG and resampling. */
		int32 Tolerance;
	};
	// clang-format off
	const FCase Cases[] = {
		{TEXT("png base with its own alpha, smaller png channel"),
			EImageFile::Png, 512, 256, [](int32 X, int32 Y) { return FColor(uint8(X), uint8(Y), uint8(X + Y), uint8(X % 7 * 30)); },
			EImageFile::Png, 64, 64, [](int32, int32) { return FColor(200, 10, 20, 40); },
			TEXT("new/folder/mixed"), TEXT("new/folder/mixed.png"),
			[](int32 X, int32 Y) { return FColor(uint8(X), uint8(Y), uint8(X + Y), 200); }, 0},
		{TEXT("jpeg base, larger bmp channel"),
			EImageFile::Jpeg, 40, 30, [](int32, int32) { return FColor(200, 100, 50, 255); },
			EImageFile::Bmp, 70, 50, [](int32, int32) { return FColor(90, 255, 255, 255); },
			TEXT("Mixed.PNG"), TEXT("Mixed.PNG"),
			[](int32, int32) { return FColor(200, 100, 50, 90); }, 4},
		{TEXT("bmp base and tga channel of one size, pixel by pixel"),
			EImageFile::Bmp, 5, 3, [](int32 X, int32 Y) { return FColor(uint8(X * 40), uint8(Y * 80), uint8(7 + X + Y), 255); },
			EImageFile::Tga, 5, 3, [](int32 X, int32 Y) { return FColor(uint8(X * 50 + Y * 10), 0, 0, 3); },
			TEXT("exact.png"), TEXT("exact.png"),
			[](int32 X, int32 Y) { return FColor(uint8(X * 40), uint8(Y * 80), uint8(7 + X + Y), uint8(X * 50 + Y * 10)); }, 0},
		{TEXT("tga base, small jpeg channel"),
			EImageFile::Tga, 9, 6, [](int32, int32) { return FColor(30, 60, 90, 10); },
			EImageFile::Jpeg, 3, 2, [](int32, int32) { return FColor(150, 150, 150, 255); },
			TEXT("tga.png"), TEXT("tga.png"),
			[](int32, int32) { return FColor(30, 60, 90, 150); }, 4},
	};
	// clang-format on
	const TCHAR* const Extensions[] = {TEXT("png"), TEXT("jpg"), TEXT("bmp"), TEXT("tga")};

	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	const FString Scratch = World.Project.GetScratchDir();
	for (const FCase& Case : Cases)
	{
		const FString What = Case.Name;
		// The value of EImageFile is the index into Extensions, so that array must keep the order
		// of the enum.
		const FString BasePath =
			FPaths::Combine(Scratch, TEXT("images"), FString(TEXT("base.")) + Extensions[int32(Case.BaseKind)]);
		const FString ChannelPath =
			FPaths::Combine(Scratch, TEXT("images"), FString(TEXT("channel.")) + Extensions[int32(Case.ChannelKind)]);
		const FString OutPath = FPaths::Combine(Scratch, Case.SaveAs);
		const FString WrittenPath = FPaths::Combine(Scratch, Case.Written);
		IFileManager::Get().MakeDirectory(*FPaths::GetPath(BasePath), true);
		if (!TestTrue(What + TEXT(": base written"),
				WriteImage(BasePath, Case.BaseKind, Case.BaseWidth, Case.BaseHeight, Case.Base))
			|| !TestTrue(What + TEXT(": channel written"),
				WriteImage(ChannelPath, Case.ChannelKind, Case.ChannelWidth, Case.ChannelHeight, Case.Channel)))
		{
			return false;
		}
		// An existing file is overwritten without a question.
		FFileHelper::SaveStringToFile(TEXT("old"), *WrittenPath);

		const FScopedDesktopPlatformScript Dialogs;
		// One answer for each dialog, in the order they appear: base, channel, output.
		FDesktopPlatformScript::AddChosenPaths({BasePath});
		FDesktopPlatformScript::AddChosenPaths({ChannelPath});
		FDesktopPlatformScript::AddChosenPaths({OutPath});
		const FMixWindow Window;
		TestTrue(What + TEXT(": mix clicked"), Window.ClickMix());

		const TArray<FShownFileDialog> Shown = FDesktopPlatformScript::GetShown();
		// The entries are indexed below, so they are looked at only when all three exist.
		if (TestEqual(What + TEXT(": three dialogs"), Shown.Num(), 3))
		{
			const FString BaseFolder = FPaths::GetPath(BasePath);
			// Nothing has been chosen yet, so this dialog starts in the project folder. The next
			// two start in the folder of the chosen base.
			TestTrue(What + TEXT(": base dialog"),
				Shown[0].Kind == EFileDialogKind::OpenFile && Shown[0].Title == TEXT("选择底图（保留 RGB）")
					&& Shown[0].DefaultPath == FPaths::ConvertRelativePathToFull(FPaths::ProjectDir())
					&& Shown[0].DefaultFile.IsEmpty() && Shown[0].FileTypes == ImageFilter);
			TestTrue(What + TEXT(": channel dialog"),
				Shown[1].Kind == EFileDialogKind::OpenFile && Shown[1].Title == TEXT("选择通道图（取 R 通道 → A）")
					&& Shown[1].DefaultPath == BaseFolder && Shown[1].DefaultFile.IsEmpty()
					&& Shown[1].FileTypes == ImageFilter);
			// The suggested name is the base's name without its extension plus a suffix, so
			// "base.jpg" also suggests "base_AfromR.png".
			TestTrue(What + TEXT(": save dialog"),
				Shown[2].Kind == EFileDialogKind::SaveFile && Shown[2].Title == TEXT("保存混合后的 PNG")
					&& Shown[2].DefaultPath == BaseFolder && Shown[2].DefaultFile == TEXT("base_AfromR.png")
					&& Shown[2].FileTypes == TEXT("PNG (*.png)|*.png"));
		}
		// The message gives the size of the base even when the channel image differs: the first
		// case reports 512 × 256 with a channel of 64 × 64.
		TestEqual(What + TEXT(": message"), Window.ReadStatus(),
			FString::Printf(TEXT("已生成: %s\n尺寸 %d × %d\nRGB 来自底图, A 来自通道图的 R"), *WrittenPath,
				Case.BaseWidth, Case.BaseHeight));
		TestEqual(What + TEXT(": success colour"), Window.ReadStatusColor(), MixSuccessColor);
		const TOptional<FImage> Mixed = ReadPng(WrittenPath);
		if (!TestTrue(What + TEXT(": a PNG written"), Mixed.IsSet()))
		{
			// There is no image to compare, but the remaining cases still run.
			continue;
		}
		TestEqual(What + TEXT(": the base's size"), FIntPoint(Mixed->SizeX, Mixed->SizeY),
			FIntPoint(Case.BaseWidth, Case.BaseHeight));
		// FindWrongPixel returns an empty string for a match; otherwise the failure names the
		// pixel and both values. In the 5 by 3 case, pixel (4, 2) has the channel red 4 * 50 + 2 *
		// 10 = 220, so its alpha must be exactly 220. That case allows no tolerance, as both
		// formats are lossless and nothing is resampled.
		TestEqual(What + TEXT(": pixels"), FindWrongPixel(*Mixed, Case.Expected, Case.Tolerance), FString());
	}
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelChannelMixCancelledTest, "VandelEditor.ToolBox.ChannelMixCancelled",
	ToolBoxTestFlags)

bool FVandelChannelMixCancelledTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	const FString Images = FPaths::Combine(World.Project.GetScratchDir(), TEXT("images"));
	const FString BasePath = FPaths::Combine(Images, TEXT("base.png"));
	const FString ChannelPath = FPaths::Combine(Images, TEXT("channel.png"));
	const FString OutPath = FPaths::Combine(Images, TEXT("out.png"));
	const FPixelAt Grey = [](int32, int32) { return FColor(128, 128, 128, 255); };
	if (!WriteImage(BasePath, EImageFile::Png, 4, 4, Grey) || !WriteImage(ChannelPath, EImageFile::Png, 4, 4, Grey))
	{
		// Records the failure and returns false in one step, since TestTrue returns the value it
		// was given.
		return TestTrue(TEXT("images written"), false);
	}

	// The dialog the user cancels; every one before it gets its file.
	for (int32 Cancelled = 0; Cancelled < 3; ++Cancelled)
	{
		const FString What = FString::Printf(TEXT("dialog %d cancelled"), Cancelled + 1);
		const FScopedDesktopPlatformScript Dialogs;
		const FString Answers[] = {BasePath, ChannelPath, OutPath};
		for (int32 Dialog = 0; Dialog < Cancelled; ++Dialog)
		{
			FDesktopPlatformScript::AddChosenPaths({Answers[Dialog]});
		}
		// Queued after the answers, so it meets the dialog numbered Cancelled. With Cancelled at 1
		// the base gets its file and the channel dialog is cancelled, which makes two dialogs
		// shown.
		FDesktopPlatformScript::AddCancel();
		const FMixWindow Window;
		// Kept to show that cancelling leaves the status as it was, whatever text a fresh window
		// starts with.
		const FString Before = Window.ReadStatus();
		TestTrue(What + TEXT(": mix clicked"), Window.ClickMix());
		TestEqual(What + TEXT(": the run ends there"), FDesktopPlatformScript::GetShown().Num(), Cancelled + 1);
		TestEqual(What + TEXT(": no message"), Window.ReadStatus(), Before);
		// The setup does not create this file, so finding it would mean that a cancelled run wrote
		// output.
		TestFalse(What + TEXT(": nothing written"), IFileManager::Get().FileExists(*OutPath));
	}

	// Without a desktop there is no dialog at all.
	const FScopedDesktopPlatformScript Dialogs;
	FDesktopPlatformScript::SetDesktopAvailable(false);
	const FMixWindow Window;
	TestTrue(TEXT("no desktop: mix clicked"), Window.ClickMix());
	TestEqual(TEXT("no desktop: message"), Window.ReadStatus(),
		FString(TEXT("无法打开文件选择框(DesktopPlatform 不可用)")));
	// Written out because this red is slightly lighter than MixFailureColor, which the failures
	// while reading or saving use.
	TestEqual(TEXT("no desktop: error colour"), Window.ReadStatusColor(), FLinearColor(1.0f, 0.4f, 0.4f, 1.0f));
	TestEqual(TEXT("no desktop: no dialog"), FDesktopPlatformScript::GetShown().Num(), 0);
	return true;
}

IMPLEMENT_SIMPLE_AUTOMATION_TEST(FVandelChannelMixRefusesTest, "VandelEditor.ToolBox.ChannelMixRefusesUnusableFiles",
	ToolBoxTestFlags)

bool FVandelChannelMixRefusesTest::RunTest(const FString& Parameters)
{
	FVandelServerWorld World(*this);
	if (!World.Server)
	{
		return false;
	}
	const FString Images = FPaths::Combine(World.Project.GetScratchDir(), TEXT("images"));
	const FString Good = FPaths::Combine(Images, TEXT("good.png"));
	const FString Missing = FPaths::Combine(Images, TEXT("missing.png"));
	const FString Text = FPaths::Combine(Images, TEXT("notes.png"));
	const FString Empty = FPaths::Combine(Images, TEXT("empty.jpg"));
	const FString Truncated = FPaths::Combine(Images, TEXT("truncated.png"));
	const FString Out = FPaths::Combine(Images, TEXT("out.png"));
	const FString Taken = FPaths::Combine(Images, TEXT("taken.png"));
	const FString Huge = FPaths::Combine(Images, TEXT("huge.bmp"));
	// With 16 pixels a side the largest value is 15 * 16 = 240, so the gradient fits a byte
	// without wrapping.
	if (!WriteImage(Good, EImageFile::Png, 16, 16,
			[](int32 X, int32 Y) { return FColor(uint8(X * 16), uint8(Y * 16), 0, 255); }))
	{
		return TestTrue(TEXT("image written"), false);
	}
	TArray<uint8> GoodBytes;
	FFileHelper::LoadFileToArray(GoodBytes, *Good);
	// Half of the file still begins with the PNG signature but lacks its end, so it looks like a
	// PNG and has to be turned down when it is decoded.
	const TArray<uint8> FirstHalf(GoodBytes.GetData(), GoodBytes.Num() / 2);
	FFileHelper::SaveArrayToFile(FirstHalf, *Truncated);
	FFileHelper::SaveStringToFile(TEXT("not a picture"), *Text);
	FFileHelper::SaveArrayToFile(TArray<uint8>(), *Empty);
	// The declared size is 400 million pixels, or 1.6 GB at four bytes each. The mix is expected
	// to turn it down with a message of its own that repeats the size.
	FFileHelper::SaveArrayToFile(VandelTestImages::BmpDeclaring(20000, 20000), *Huge);
	// A folder where the output should go cannot be written over.
	IFileManager::Get().MakeDirectory(*Taken, true);

	// The message doubles as the name of the case in the test's output.
	struct FCase
	{
		FString Base;
		FString Channel;
		FString SaveAs;
		FString Message;
	};
	// Each row has one unusable path and good ones in the other places, so the message can only be
	// about that path. A missing file is reported as unreadable, while empty, truncated and text
	// files can be read and are reported as not being pictures.
	const FCase Cases[] = {
		{Missing, Good, Out, TEXT("底图读取失败: ") + Missing},
		{Text, Good, Out, TEXT("底图不是可识别的图片: ") + Text},
		{Good, Missing, Out, TEXT("通道图读取失败: ") + Missing},
		{Good, Text, Out, TEXT("通道图不是可识别的图片: ") + Text},
		{Good, Empty, Out, TEXT("通道图不是可识别的图片: ") + Empty},
		{Good, Truncated, Out, TEXT("通道图不是可识别的图片: ") + Truncated},
		{Huge, Good, Out, TEXT("底图过大 (20000 × 20000): ") + Huge},
		{Good, Huge, Out, TEXT("通道图过大 (20000 × 20000): ") + Huge},
		{Good, Good, Taken, TEXT("保存失败: ") + Taken},
	};
	for (const FCase& Case : Cases)
	{
		const FString& What = Case.Message;
		const FScopedDesktopPlatformScript Dialogs;
		// All three answers are queued even where the base is already unusable. The number of
		// dialogs shown is not checked here, so the test does not settle whether a bad file is
		// reported before the later dialogs appear.
		FDesktopPlatformScript::AddChosenPaths({Case.Base});
		FDesktopPlatformScript::AddChosenPaths({Case.Channel});
		FDesktopPlatformScript::AddChosenPaths({Case.SaveAs});
		const FMixWindow Window;
		TestTrue(What + TEXT(": mix clicked"), Window.ClickMix());
		TestEqual(What + TEXT(": message"), Window.ReadStatus(), Case.Message);
		TestEqual(What + TEXT(": failure colour"), Window.ReadStatusColor(), MixFailureColor);
		// The cases share this path, so a file left behind by one of them would make the later
		// ones fail here too.
		TestFalse(What + TEXT(": nothing written"), IFileManager::Get().FileExists(*Out));
		// The good image is compared by its length alone, and the folder in the output's place
		// must still be a folder after the failed save.
		TestTrue(What + TEXT(": the images untouched"),
			IFileManager::Get().FileSize(*Good) == GoodBytes.Num() && IFileManager::Get().DirectoryExists(*Taken));
	}
	return true;
}

#endif
