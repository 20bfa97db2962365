/*
 * Fills the default look of hair, head and materials: named texture slots, numbers and colours.
 * MakeTrio turns literal lists into an FMapTrio, the Make functions below supply the lists, and
 * the constructors store the results in their members. Every new object therefore begins with the
 * full set of names.
 */
#include "basechunk.h"

namespace
{
	FLinearColor White()
	{
		return FLinearColor(1.f, 1.f, 1.f, 1.f);
	}

	// Texture names are added with a null texture, so the slot exists before anything is assigned.
	// FName keys ignore case and a repeated key replaces the earlier value: "Tip" listed after
	// "tip" would leave a single entry.
	FMapTrio MakeTrio(std::initializer_list<const TCHAR*> Textures,
		std::initializer_list<TPair<const TCHAR*, float>> Parameters,
		std::initializer_list<TPair<const TCHAR*, FLinearColor>> Colors)
	{
		FMapTrio Trio;
		for (const TCHAR* Name : Textures)
		{
			Trio.Textures.Add(FName(Name), nullptr);
		}
		for (const TPair<const TCHAR*, float>& Parameter : Parameters)
		{
			Trio.Parameters.Add(FName(Parameter.Key), Parameter.Value);
		}
		for (const TPair<const TCHAR*, FLinearColor>& Color : Colors)
		{
			Trio.Colors.Add(FName(Color.Key), Color.Value);
		}
		return Trio;
	}

	// The names are stored exactly so ("粗超度", "gravite"): the hair materials read them by these names.
	FMapTrio MakeGroomParameters()
	{
		return MakeTrio({TEXT("染色贴图")},
			{
				{TEXT("渐变"), 0.5f},
				{TEXT("模糊"), 0.5f},
				{TEXT("粗超度"), 0.3f},
				{TEXT("高光"), 0.5f},
				{TEXT("背光"), 1.0f},
				{TEXT("gravite"), -10.0f},
				{TEXT("airdrag"), 0.1f},
				{TEXT("damp"), 3.0f},
				{TEXT("stiffness"), 5.0f},
				{TEXT("root"), 1.0f},
				{TEXT("tip"), 1.0f},
				{TEXT("0_shadow"), 1.0f},
				{TEXT("1_shadow"), 1.0f},
				{TEXT("ray"), 0.0f},
			},
			{
				{TEXT("发根颜色"), FLinearColor(0.099899f, 0.099899f, 0.099899f, 1.0f)},
				{TEXT("发梢颜色"), FLinearColor(0.1f, 0.1f, 0.1f, 1.0f)},
			});
	}

	// Called once for each eye, so a default changed here changes both.
	FMapTrio MakeEyeSet()
	{
		return MakeTrio({TEXT("瞳孔贴图"), TEXT("高光贴图"), TEXT("特效1"), TEXT("特效2")},
			{
				{TEXT("饱和度"), 1.0f},
				{TEXT("瞳孔大小"), 0.8f},
				{TEXT("虹膜大小"), 1.05f},
				{TEXT("瞳孔亮度"), 1.0f},
				{TEXT("虹膜边缘"), 0.04f},
				{TEXT("特效1速度"), 0.0f},
				{TEXT("特效2速度"), 0.0f},
				{TEXT("1旋转"), 0.0f},
				{TEXT("2特效1速度"), 0.0f},
				{TEXT("2特效2速度"), 0.0f},
				{TEXT("2旋转"), 0.0f},
				{TEXT("瞳孔羽化半径"), 0.355f},
				{TEXT("羽化硬度"), 0.392f},
				{TEXT("眼球位置"), 0.0f},
				{TEXT("眼球大小"), 1.0f},
				{TEXT("mat"), 0.0f},
				{TEXT("虹膜亮度"), 0.0f},
				{TEXT("高光x"), 0.0f},
				{TEXT("高光y"), 0.0f},
				{TEXT("高光z"), 0.0f},
			},
			{
				{TEXT("虹膜颜色"), White()},
				{TEXT("虹膜边缘颜色"), White()},
				{TEXT("特效1颜色"), White()},
				{TEXT("特效2颜色"), White()},
				{TEXT("巩膜颜色"), White()},
			});
	}

	FMapTrio MakeMakeupSet()
	{
		// The empty lists leave this set without texture slots and colours; only numbers are
		// defined.
		return MakeTrio({},
			{
				{TEXT("Blur Size"), 0.136f},
				{TEXT("ShadowMultiply"), 0.33f},
				{TEXT("TopBlur_Hardness"), 0.780952f},
				{TEXT("TopBlur_Radius"), 0.33f},
				{TEXT("TopShadow_Hardness"), 0.4f},
				{TEXT("TopShadow_Radius"), 0.7f},
			},
			{});
	}

	// The numeric default is 0 and the emissive colour starts black with full alpha, while the
	// tattoo colour starts white.
	FMapTrio MakeTattooSet()
	{
		return MakeTrio(
			{
				TEXT("头部纹身"),
				TEXT("头部自发光"),
				TEXT("头部金属度"),
				TEXT("身体纹身"),
				TEXT("身体自发光"),
				TEXT("身体金属度"),
				TEXT("身体粗超度"),
				TEXT("头部法线"),
				TEXT("身体法线"),
			},
			{{TEXT("法线强度"), 0.0f}},
			{
				{TEXT("纹身颜色"), White()},
				{TEXT("自发光颜色"), FLinearColor(0.f, 0.f, 0.f, 1.f)},
			});
	}
}

FMaterialTrio::FMaterialTrio()
{
	// Added in the constructor body, on top of whatever the maps hold by then; an entry with the
	// same name would be replaced.
	Parameters.Add(FName(TEXT("two color")), 0.f);
	Colors.Add(FName(TEXT("bg")), White());
	Colors.Add(FName(TEXT("ed")), White());
}

FGrooms::FGrooms() : Parameters(MakeGroomParameters())
{
}

// Each eye gets its own copy of the eye set, so changing one later leaves the other as it is.
FHead::FHead() : LeftEye(MakeEyeSet()), RightEye(MakeEyeSet()), Makeup(MakeMakeupSet()), Tattoo(MakeTattooSet())
{
}
