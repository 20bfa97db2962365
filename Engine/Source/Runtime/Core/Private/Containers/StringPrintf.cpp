/*
 * Formats printf-style text from an array of tagged arguments instead of C varargs. FormatPrintf
 * walks the format once, copies plain characters, and gathers each conversion into an FSpec that
 * AppendArg turns into text. Numbers go through snprintf with a rebuilt format, while characters
 * and strings are cut and padded here as UTF-16. Arguments are taken strictly left to right, with
 * a starred width or precision consuming its own before the value.
 */
#include "Containers/UnrealString.h"
#include "Containers/StringConv.h"

#include <cstdio>
#include <string>

namespace
{
	struct FSpec
	{
		std::string Flags;
		// Negative means not given, for the width and the precision alike; a precision of 0 is a
		// real value.
		int32 Width = -1;
		int32 Precision = -1;
		TCHAR Conversion = 0;
		bool bAnsiString = false;
		bool bLeftAlign = false;
	};

	// The argument's kind decides how it is read, not the conversion in the format, so %d with a
	// double prints its truncated value.
	int64 AsSigned(const FPrintfArg& Arg)
	{
		switch (Arg.Kind)
		{
		case FPrintfArg::EKind::Double:
			return static_cast<int64>(Arg.Double);
		case FPrintfArg::EKind::Pointer:
			return static_cast<int64>(reinterpret_cast<UPTRINT>(Arg.Pointer));
		default:
			return Arg.Signed;
		}
	}

	double AsDouble(const FPrintfArg& Arg)
	{
		switch (Arg.Kind)
		{
		case FPrintfArg::EKind::Double:
			return Arg.Double;
		case FPrintfArg::EKind::Signed:
			return static_cast<double>(Arg.Signed);
		case FPrintfArg::EKind::Unsigned:
		case FPrintfArg::EKind::Char:
			return static_cast<double>(Arg.Unsigned);
		default:
			return 0.0;
		}
	}

	// Width counts UTF-16 units, and longer text is never cut: "abc" with width 5 gets two spaces,
	// with width 2 none.
	void Pad(FString& Out, const std::u16string& Text, const FSpec& Spec)
	{
		const int32 Padding =
			Spec.Width > static_cast<int32>(Text.size()) ? Spec.Width - static_cast<int32>(Text.size()) : 0;
		if (!Spec.bLeftAlign)
		{
			Out += FString::ChrN(Padding, ' ');
		}
		Out.Append(Text.c_str(), static_cast<int32>(Text.size()));
		if (Spec.bLeftAlign)
		{
			Out += FString::ChrN(Padding, ' ');
		}
	}

	// The caller's length modifiers are not kept; integers always pass "ll" because AppendNumber
	// hands them over as 64-bit values. So "%-5d" becomes "%-5lld".
	std::string NumericFormat(const FSpec& Spec, const char* Length, char Conversion)
	{
		std::string Format = "%" + Spec.Flags;
		if (Spec.Width >= 0)
		{
			Format += std::to_string(Spec.Width);
		}
		if (Spec.Precision >= 0)
		{
			Format += "." + std::to_string(Spec.Precision);
		}
		Format += Length;
		Format += Conversion;
		return Format;
	}

	template <typename ValueType>
	void AppendNumber(FString& Out, const std::string& Format, ValueType Value)
	{
		char Buffer[512];
		const int Written = std::snprintf(Buffer, sizeof(Buffer), Format.c_str(), Value);
		if (Written < 0)
		{
			return;
		}
		// snprintf returns the full length without the terminator, so a result of exactly 512 does
		// not fit the buffer and takes the second pass, which allocates 513.
		if (Written < static_cast<int>(sizeof(Buffer)))
		{
			Out += Buffer;
			return;
		}
		std::string Large(Written + 1, '\0');
		std::snprintf(Large.data(), Large.size(), Format.c_str(), Value);
		Out += Large.c_str();
	}

	void AppendArg(FString& Out, const FSpec& Spec, const FPrintfArg& Arg)
	{
		switch (Spec.Conversion)
		{
		case 'd':
		case 'i':
			AppendNumber(Out, NumericFormat(Spec, "ll", 'd'), static_cast<long long>(AsSigned(Arg)));
			return;
		case 'u':
		case 'x':
		case 'X':
		case 'o':
			AppendNumber(Out, NumericFormat(Spec, "ll", static_cast<char>(Spec.Conversion)),
				static_cast<unsigned long long>(AsSigned(Arg)));
			return;
		case 'f':
		case 'F':
		case 'e':
		case 'E':
		case 'g':
		case 'G':
		case 'a':
		case 'A':
			AppendNumber(Out, NumericFormat(Spec, "", static_cast<char>(Spec.Conversion)), AsDouble(Arg));
			return;
		case 'p':
			// Any argument that is not a pointer is printed as a null pointer.
			AppendNumber(Out, NumericFormat(Spec, "", 'p'),
				Arg.Kind == FPrintfArg::EKind::Pointer ? Arg.Pointer : nullptr);
			return;
		case 'c':
			Pad(Out, std::u16string(1, static_cast<char16_t>(Arg.Unsigned)), Spec);
			return;
		case 's':
		case 'S':
		{
			std::u16string Text;
			if (Arg.Kind == FPrintfArg::EKind::WideString)
			{
				Text = Arg.WideString ? Arg.WideString : u"(null)";
			}
			else if (Arg.Kind == FPrintfArg::EKind::AnsiString)
			{
				Text = Arg.AnsiString ? FUTF8ToTCHAR(Arg.AnsiString).Get() : u"(null)";
			}
			else
			{
				Text = u"(invalid)";
			}
			// Precision limits strings before padding is worked out: "%5.2s" with "abc" gives
			// three spaces and "ab".
			if (Spec.Precision >= 0 && static_cast<int32>(Text.size()) > Spec.Precision)
			{
				Text.resize(Spec.Precision);
			}
			Pad(Out, Text, Spec);
			return;
		}
		default:
			return;
		}
	}
}

namespace UE::String::Private
{
	FString FormatPrintf(const TCHAR* Format, const FPrintfArg* Args, int32 NumArgs)
	{
		FString Out;
		if (!Format)
		{
			return Out;
		}
		int32 NextArg = 0;
		// Yields null once the arguments run out, without moving on; a value conversion then
		// prints nothing.
		auto TakeArg = [&]() -> const FPrintfArg* { return NextArg < NumArgs ? &Args[NextArg++] : nullptr; };
		for (const TCHAR* P = Format; *P; ++P)
		{
			if (*P != '%')
			{
				Out.AppendChar(*P);
				continue;
			}
			++P;
			if (*P == '%')
			{
				Out.AppendChar('%');
				continue;
			}
			FSpec Spec;
			while (*P == '-' || *P == '+' || *P == ' ' || *P == '#' || *P == '0')
			{
				Spec.bLeftAlign |= *P == '-';
				Spec.Flags.push_back(static_cast<char>(*P));
				++P;
			}
			if (*P == '*')
			{
				const FPrintfArg* WidthArg = TakeArg();
				Spec.Width = WidthArg ? static_cast<int32>(AsSigned(*WidthArg)) : 0;
				++P;
			}
			else
			{
				while (FChar::IsDigit(*P))
				{
					// The first digit replaces the -1 marker, and later ones shift in: "12" gives
					// 1, then 12.
					Spec.Width = (Spec.Width < 0 ? 0 : Spec.Width * 10) + (*P - '0');
					++P;
				}
			}
			if (*P == '.')
			{
				++P;
				Spec.Precision = 0;
				if (*P == '*')
				{
					const FPrintfArg* PrecisionArg = TakeArg();
					Spec.Precision = PrecisionArg ? static_cast<int32>(AsSigned(*PrecisionArg)) : 0;
					++P;
				}
				while (FChar::IsDigit(*P))
				{
					Spec.Precision = Spec.Precision * 10 + (*P - '0');
					++P;
				}
			}
			while (*P == 'l' || *P == 'h' || *P == 'L' || *P == 'z' || *P == 'j' || *P == 't' || *P == 'q')
			{
				++P;
			}
			if (*P == 'I' && P[1] == '6' && P[2] == '4')
			{
				P += 3;
			}
			// The format ended inside a conversion. Leaving here keeps the loop's ++P from
			// stepping past the terminator.
			if (!*P)
			{
				break;
			}
			Spec.Conversion = *P;
			const FPrintfArg* Arg = TakeArg();
			if (Arg)
			{
				AppendArg(Out, Spec, *Arg);
			}
		}
		return Out;
	}
}
