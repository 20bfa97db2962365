#include "HeaderParser.h"

#include "HeaderToolError.h"
#include "Tokenizer.h"

#include <set>

namespace HeaderTool
{
	namespace
	{
		bool EndsWith(const std::string& Text, const std::string& Suffix)
		{
			return Text.size() >= Suffix.size()
				&& Text.compare(Text.size() - Suffix.size(), Suffix.size(), Suffix) == 0;
		}

		bool IsBodyMacro(const std::string& Text)
		{
			return Text == "GENERATED_BODY" || Text == "GENERATED_UCLASS_BODY" || Text == "GENERATED_USTRUCT_BODY"
				|| Text == "GENERATED_UINTERFACE_BODY" || Text == "GENERATED_IINTERFACE_BODY";
		}

		bool IsTypeMarker(const std::string& Text)
		{
			return Text == "UCLASS" || Text == "USTRUCT" || Text == "UENUM" || Text == "UINTERFACE";
		}

		// Words dropped from the front of a function declaration before its return type. const is
		// absent on purpose of the result: in "virtual const FX& Get()" it belongs to the return
		// type.
		bool IsQualifier(const std::string& Text)
		{
			return Text == "virtual" || Text == "inline" || Text == "FORCEINLINE" || Text == "FORCENOINLINE"
				|| Text == "explicit" || Text == "constexpr" || Text == "UE_NODISCARD" || EndsWith(Text, "_API");
		}

		// Joins tokens back into C++ text with spaces only where two words would otherwise merge.
		std::string JoinTokens(const std::vector<FToken>& Tokens, size_t Begin, size_t End)
		{
			std::string Text;
			bool bLastWasWord = false;
			for (size_t Index = Begin; Index < End; ++Index)
			{
				const FToken& Token = Tokens[Index];
				const bool bWord = Token.Kind != ETokenKind::Symbol;
				// Symbols never get a space, so "const FX &" becomes "const FX&" and "TMap<FName,
				// FY>" becomes "TMap<FName,FY>".
				if (bWord && bLastWasWord)
				{
					Text += ' ';
				}
				Text += Token.Text;
				bLastWasWord = bWord;
			}
			return Text;
		}

		// Gives the contents of a string literal, dropping whatever precedes the first quote;
		// other tokens come back unchanged.
		std::string Unquote(const FToken& Token)
		{
			if (Token.Kind != ETokenKind::String)
			{
				return Token.Text;
			}
			const size_t Open = Token.Text.find('"');
			std::string Result;
			for (size_t Index = Open + 1; Index + 1 < Token.Text.size(); ++Index)
			{
				char C = Token.Text[Index];
				// The bound keeps an escape from consuming the closing quote. \n and \t become the
				// control characters, and any other escaped character stands for itself, so \"
				// gives a plain quote.
				if (C == '\\' && Index + 2 < Token.Text.size())
				{
					C = Token.Text[++Index];
					C = C == 'n' ? '\n' : C == 't' ? '\t' : C;
				}
				Result += C;
			}
			return Result;
		}

		class FHeaderParser
		{
		public:
			explicit FHeaderParser(std::vector<FToken> InTokens) : Tokens(std::move(InTokens)) {}

			// Call once per parser, since the result is moved out at the end. Each branch advances
			// Pos or throws, which keeps the loop finite.
			FParsedHeader Run()
			{
				while (Pos < Tokens.size())
				{
					const FToken& Token = Tokens[Pos];
					if (Token.Kind != ETokenKind::Identifier)
					{
						++Pos;
						continue;
					}
					if (Token.Text == "UCLASS")
					{
						ParseType(ETypeKind::Class);
					}
					else if (Token.Text == "USTRUCT")
					{
						ParseType(ETypeKind::Struct);
					}
					else if (Token.Text == "UINTERFACE")
					{
						ParseType(ETypeKind::Interface);
					}
					else if (Token.Text == "UENUM")
					{
						ParseEnum();
					}
					else if (Token.Text == "UPROPERTY" || Token.Text == "UFUNCTION" || IsBodyMacro(Token.Text))
					{
						// Inside a reflected type these macros are consumed by ParseTypeBody, so
						// meeting one here means it has no owner.
						throw FParseError(Token.Line, Token.Text + " outside a UCLASS, USTRUCT or UINTERFACE");
					}
					else if ((Token.Text == "class" || Token.Text == "struct") && IsNativeInterfaceAhead())
					{
						ParseNativeInterface();
					}
					else
					{
						++Pos;
					}
				}
				return std::move(Result);
			}

		private:
			// Throws at the end of the tokens, so loops such as "until '{'" need no end test of
			// their own. The reference stays valid because Tokens is not modified while parsing.
			const FToken& Current() const
			{
				if (Pos >= Tokens.size())
				{
					throw FParseError(Tokens.empty() ? 1 : Tokens.back().Line, "unexpected end of file");
				}
				return Tokens[Pos];
			}

			// Unlike Current, this does not throw at the end of the file, so it can supply the
			// line for an error message there.
			int CurrentLine() const
			{
				return Pos < Tokens.size() ? Tokens[Pos].Line : (Tokens.empty() ? 1 : Tokens.back().Line);
			}

			const FToken& Next()
			{
				const FToken& Token = Current();
				++Pos;
				return Token;
			}

			void Expect(const char* Text, const std::string& Context)
			{
				if (Pos >= Tokens.size())
				{
					throw FParseError(CurrentLine(),
						std::string("expected '") + Text + "' " + Context + ", found the end of the file");
				}
				const FToken& Token = Current();
				if (!Token.Is(Text))
				{
					throw FParseError(Token.Line,
						std::string("expected '") + Text + "' " + Context + ", found '" + Token.Text + "'");
				}
				++Pos;
			}

			bool Accept(const char* Text)
			{
				if (Pos < Tokens.size() && Tokens[Pos].Is(Text))
				{
					++Pos;
					return true;
				}
				return false;
			}

			std::string ExpectIdentifier(const std::string& Context)
			{
				const FToken& Token = Current();
				if (Token.Kind != ETokenKind::Identifier)
				{
					throw FParseError(Token.Line, "expected a name " + Context + ", found '" + Token.Text + "'");
				}
				++Pos;
				return Token.Text;
			}

			// Index of the token that closes the bracket at Open.
			size_t FindClosing(size_t Open) const
			{
				// Counts only brackets of the same kind as the opening one. For "(A, (B))" the
				// depth goes 1, 2, 1, 0 and the last ")" is returned. Brackets inside string
				// literals do not count, as those tokens are not symbols.
				const std::string OpenText = Tokens[Open].Text;
				const std::string CloseText = OpenText == "(" ? ")" : OpenText == "[" ? "]" : "}";
				int Depth = 0;
				for (size_t Index = Open; Index < Tokens.size(); ++Index)
				{
					if (Tokens[Index].Kind != ETokenKind::Symbol)
					{
						continue;
					}
					if (Tokens[Index].Text == OpenText)
					{
						++Depth;
					}
					else if (Tokens[Index].Text == CloseText && --Depth == 0)
					{
						return Index;
					}
				}
				throw FParseError(Tokens[Open].Line, "'" + OpenText + "' is never closed");
			}

			// Reads "(A, B = C, meta = (D = E, F))" after a macro name.
			FSpecifiers ParseSpecifiers(const std::string& Macro)
			{
				FSpecifiers Specifiers;
				Expect("(", "after " + Macro);
				// Expect has already moved past the "(", so the opening bracket is at Pos - 1.
				const size_t Close = FindClosing(Pos - 1);
				ParseSpecifierList(Close, Specifiers, false, Macro);
				Pos = Close + 1;
				return Specifiers;
			}

			// Reads "MACRO(...)" at the current token; the comment before the macro becomes the ToolTip unless one is given.
			FSpecifiers ParseMarker(int& OutLine)
			{
				const FToken Marker = Next();
				OutLine = Marker.Line;
				FSpecifiers Specifiers = ParseSpecifiers(Marker.Text);
				if (!Marker.Comment.empty() && !Specifiers.HasMeta("ToolTip"))
				{
					Specifiers.SetMeta("ToolTip", Marker.Comment);
				}
				return Specifiers;
			}

			// Fills Out from the entries before Close, calling itself with bMeta set for the meta
			// list. "(A, B = C, meta = (D = E, F))" puts A with an empty value and B = C into
			// Values, and D = E and F with an empty value into Meta. Stray and repeated commas are
			// skipped.
			void ParseSpecifierList(size_t Close, FSpecifiers& Out, bool bMeta, const std::string& Macro)
			{
				while (Pos < Close)
				{
					if (Accept(","))
					{
						continue;
					}
					const FToken& KeyToken = Next();
					if (KeyToken.Kind != ETokenKind::Identifier && KeyToken.Kind != ETokenKind::String)
					{
						throw FParseError(KeyToken.Line, "cannot read " + Macro + " specifier '" + KeyToken.Text + "'");
					}
					const std::string Key = Unquote(KeyToken);
					if (!Accept("="))
					{
						(bMeta ? Out.Meta : Out.Values).emplace_back(Key, std::string());
						continue;
					}
					// Only the outer list treats meta specially; inside it, a key of that name is
					// an ordinary entry.
					const bool bMetaList = !bMeta && (Key == "meta" || Key == "Meta" || Key == "META");
					if (Current().Is("("))
					{
						const size_t InnerClose = FindClosing(Pos);
						++Pos;
						if (bMetaList)
						{
							ParseSpecifierList(InnerClose, Out, true, Macro);
						}
						else
						{
							(bMeta ? Out.Meta : Out.Values).emplace_back(Key, ReadListValue(InnerClose));
						}
						// Set explicitly so that parsing resumes behind the inner list whichever
						// branch read it.
						Pos = InnerClose + 1;
						continue;
					}
					if (bMetaList)
					{
						throw FParseError(KeyToken.Line, "meta must be followed by a parenthesised list");
					}
					(bMeta ? Out.Meta : Out.Values).emplace_back(Key, ReadValue(Close));
				}
			}

			// A value up to the next comma: "Text", Identifier, -1.5, A|B.
			std::string ReadValue(size_t Close)
			{
				const size_t Begin = Pos;
				while (Pos < Close && !Tokens[Pos].Is(","))
				{
					// Jumps over parentheses so that a comma between them does not end the value.
					if (Tokens[Pos].Is("("))
					{
						Pos = FindClosing(Pos);
					}
					++Pos;
				}
				if (Begin == Pos)
				{
					throw FParseError(CurrentLine(), "missing specifier value");
				}
				// A lone token loses its quotes and escapes; several tokens are joined as C++
				// text, so string literals among them keep their quotes.
				if (Pos - Begin == 1)
				{
					return Unquote(Tokens[Begin]);
				}
				return JoinTokens(Tokens, Begin, Pos);
			}

			// "(A, "B", C)" as the engine stores lists in metadata: the entries separated by spaces.
			std::string ReadListValue(size_t Close)
			{
				// For ("A", B, C) this returns "A B C". Quotes are removed, so an entry that
				// itself contains a space can no longer be told apart from two entries.
				std::string Value;
				while (Pos < Close)
				{
					if (Accept(","))
					{
						continue;
					}
					if (!Value.empty())
					{
						Value += ' ';
					}
					Value += Unquote(Next());
				}
				return Value;
			}

			void ParseType(ETypeKind Kind)
			{
				const std::string Macro = Current().Text;
				FTypeDecl Type;
				Type.Kind = Kind;
				Type.Specifiers = ParseMarker(Type.Line);
				if (!Current().Is("class") && !Current().Is("struct"))
				{
					throw FParseError(Current().Line, Macro + " must be followed by a class or struct declaration");
				}
				++Pos;
				ParseTypeHead(Type, Macro);
				ParseTypeBody(Type);
				if (Kind == ETypeKind::Interface)
				{
					// UFoo registers IFoo: the first letter is replaced, and Run then watches for
					// the class of that name.
					PendingNativeInterfaces.insert("I" + Type.Name.substr(1));
				}
				Result.Types.push_back(std::move(Type));
			}

			// "[API] Name [final] [: public Base, public IOther]" up to the opening brace.
			void ParseTypeHead(FTypeDecl& Type, const std::string& Macro)
			{
				while (Current().Is("alignas") || Current().Is("DEPRECATED") || Current().Is("UE_DEPRECATED"))
				{
					++Pos;
					Pos = FindClosing(Pos) + 1;
				}
				std::string Name = ExpectIdentifier("after " + Macro);
				// A name ending in _API is an export macro only if another name follows; before
				// "{" or ":" it is the type's own name.
				if (EndsWith(Name, "_API") && Current().Kind == ETokenKind::Identifier)
				{
					Type.Api = Name;
					Name = ExpectIdentifier("after " + Type.Api);
				}
				Type.Name = Name;
				Accept("final");
				if (Accept(":"))
				{
					std::vector<std::string> Bases;
					std::string BaseText;
					int AngleDepth = 0;
					while (!Current().Is("{"))
					{
						const FToken& Token = Next();
						if (Token.Is(";"))
						{
							throw FParseError(Token.Line, "expected the body of " + Type.Name);
						}
						// Angle depth keeps template arguments together: "public TBase<A, B>,
						// public IOther" gives the Super "TBase<A,B>" and the single other base
						// "IOther". Access words are dropped.
						AngleDepth += Token.Is("<") ? 1 : Token.Is(">") ? -1 : 0;
						if (Token.Is(",") && AngleDepth == 0)
						{
							Bases.push_back(BaseText);
							BaseText.clear();
							continue;
						}
						if (Token.Is("public") || Token.Is("protected") || Token.Is("private") || Token.Is("virtual"))
						{
							continue;
						}
						BaseText += Token.Text;
					}
					Bases.push_back(BaseText);
					Type.Super = Bases.front();
					Type.OtherBases.assign(Bases.begin() + 1, Bases.end());
				}
				// The brace is checked but not consumed, because ParseTypeBody needs Pos on it to
				// find the end of the body.
				if (!Current().Is("{"))
				{
					throw FParseError(Current().Line,
						"expected '{' after the declaration of " + Type.Name + ", found '" + Current().Text + "'");
				}
			}

			void ParseTypeBody(FTypeDecl& Type)
			{
				const size_t Close = FindClosing(Pos);
				++Pos;
				// Names declared with the _Implementation suffix, kept without it. They are
				// matched to functions only after the whole body is read, so such a declaration
				// may stand before or after its UFUNCTION.
				std::set<std::string> Implementations;
				while (Pos < Close)
				{
					const FToken& Token = Current();
					// Skips inline function bodies, parameter lists and unmarked nested types
					// whole, so nothing inside them is taken for a member of this type.
					if (Token.Is("{") || Token.Is("("))
					{
						Pos = FindClosing(Pos) + 1;
						continue;
					}
					if (Token.Kind != ETokenKind::Identifier)
					{
						++Pos;
						continue;
					}
					if (IsBodyMacro(Token.Text))
					{
						// BodyLine doubles as the "already seen" flag: 0 means no body macro so
						// far, which is also an error once the body ends.
						if (Type.BodyLine != 0)
						{
							throw FParseError(Token.Line, Type.Name + " has more than one " + Token.Text + "()");
						}
						Type.BodyLine = Token.Line;
						Type.bLegacyBody = Token.Text != "GENERATED_BODY" && Token.Text != "GENERATED_IINTERFACE_BODY";
						++Pos;
						Expect("(", "after " + Token.Text);
						Pos = FindClosing(Pos - 1) + 1;
					}
					else if (Token.Text == "UPROPERTY")
					{
						Type.Properties.push_back(ParseProperty(Close));
					}
					else if (Token.Text == "UFUNCTION")
					{
						Type.Functions.push_back(ParseFunction(Close));
					}
					else if (IsTypeMarker(Token.Text))
					{
						throw FParseError(Token.Line,
							Token.Text + " inside " + Type.Name + ": nested reflected types are not supported");
					}
					else
					{
						// The following "(" limits this to function declarations and passes over
						// other uses of such a name.
						if (EndsWith(Token.Text, "_Implementation") && Pos + 1 < Close && Tokens[Pos + 1].Is("("))
						{
							Implementations.insert(
								Token.Text.substr(0, Token.Text.size() - std::string("_Implementation").size()));
						}
						++Pos;
					}
				}
				if (Type.BodyLine == 0)
				{
					throw FParseError(Type.Line, Type.Name + " has no GENERATED_BODY()");
				}
				Pos = Close + 1;
				// A native interface is left to its caller, which accepts a ";" but does not
				// demand it.
				if (Type.Kind != ETypeKind::NativeInterface)
				{
					Expect(";", "after the body of " + Type.Name);
				}
				for (FFunctionDecl& Function : Type.Functions)
				{
					Function.bDeclaresImplementation = Implementations.count(Function.Name) != 0;
				}
			}

			// Tokens of one declaration: up to ';' at depth zero, or up to a function body (skipped).
			size_t FindDeclarationEnd(size_t Limit, bool& bOutHasBody) const
			{
				bOutHasBody = false;
				for (size_t Index = Pos; Index < Limit; ++Index)
				{
					const FToken& Token = Tokens[Index];
					if (Token.Is("(") || Token.Is("["))
					{
						Index = FindClosing(Index);
						continue;
					}
					if (Token.Is("{"))
					{
						bOutHasBody = true;
						return Index;
					}
					if (Token.Is(";"))
					{
						return Index;
					}
				}
				throw FParseError(Tokens[Pos - 1].Line, "declaration is not terminated by ';'");
			}

			FPropertyDecl ParseProperty(size_t Limit)
			{
				FPropertyDecl Property;
				Property.Specifiers = ParseMarker(Property.Line);
				if (Pos >= Limit)
				{
					throw FParseError(Property.Line, "UPROPERTY is not followed by a declaration");
				}
				Property.bEditorOnly = Current().bEditorOnly;
				bool bBraceInit = false;
				size_t End = FindDeclarationEnd(Limit, bBraceInit);
				// End marks where the declaration stops, DeclEnd where its type and name stop. In
				// "int32 Health = 5;" End is at ";" and DeclEnd at "=". The steps below move
				// DeclEnd back until the name is the last token before it.
				size_t DeclEnd = End;
				for (size_t Index = Pos; Index < End; ++Index)
				{
					if (Tokens[Index].Is("("))
					{
						Index = FindClosing(Index);
					}
					else if (Tokens[Index].Is("="))
					{
						DeclEnd = Index;
						break;
					}
				}
				// For a brace initialiser End was at "{"; move it behind the closing brace, where
				// only ";" may follow.
				if (bBraceInit)
				{
					End = FindClosing(End) + 1;
					if (End >= Limit || !Tokens[End].Is(";"))
					{
						throw FParseError(Property.Line, "cannot read the property declaration after UPROPERTY");
					}
				}
				// "uint8 bFlag : 1;" has ":" and "1" as its last two tokens; dropping both leaves
				// bFlag at the end.
				if (DeclEnd >= 2 && Tokens[DeclEnd - 2].Is(":") && Tokens[DeclEnd - 1].Kind == ETokenKind::Number)
				{
					Property.bBitfield = true;
					DeclEnd -= 2;
				}
				// "Slots[4]" steps back to the "[" so that Slots is last. Only one pair is
				// removed: with a second dimension a "]" remains at the end and the check below
				// throws.
				if (DeclEnd > Pos && Tokens[DeclEnd - 1].Is("]"))
				{
					size_t Open = DeclEnd - 1;
					while (Open > Pos && !Tokens[Open].Is("["))
					{
						--Open;
					}
					DeclEnd = Open;
				}
				// At least two tokens must remain, one for the type and one for the name.
				if (DeclEnd <= Pos + 1 || Tokens[DeclEnd - 1].Kind != ETokenKind::Identifier)
				{
					throw FParseError(Property.Line, "cannot read the property declaration after UPROPERTY");
				}
				Property.Name = Tokens[DeclEnd - 1].Text;
				int AngleDepth = 0;
				for (size_t Index = Pos; Index < DeclEnd - 1; ++Index)
				{
					const FToken& Token = Tokens[Index];
					AngleDepth += Token.Is("<") ? 1 : Token.Is(">") ? -1 : 0;
					// A comma is allowed only within template arguments, so TMap<FName, FX> passes
					// while "int32 A, B" is rejected.
					if ((Token.Is(",") && AngleDepth == 0) || Token.Is("static") || Token.Is("("))
					{
						throw FParseError(Token.Line, "a UPROPERTY declares exactly one non-static member variable");
					}
				}
				size_t TypeBegin = Pos;
				while (TypeBegin < DeclEnd - 1 && Tokens[TypeBegin].Is("mutable"))
				{
					++TypeBegin;
				}
				Property.Type = JoinTokens(Tokens, TypeBegin, DeclEnd - 1);
				Pos = End + 1;
				return Property;
			}

			FFunctionDecl ParseFunction(size_t Limit)
			{
				FFunctionDecl Function;
				Function.Specifiers = ParseMarker(Function.Line);
				bool bHasBody = false;
				const size_t End = FindDeclarationEnd(Limit, bHasBody);
				// The first "(" is taken as the start of the parameters and the token before it as
				// the name. Open == Pos is refused because the token before would belong to the
				// UFUNCTION marker.
				size_t Open = Pos;
				while (Open < End && !Tokens[Open].Is("("))
				{
					++Open;
				}
				if (Open >= End || Open == Pos || Tokens[Open - 1].Kind != ETokenKind::Identifier)
				{
					throw FParseError(Function.Line, "cannot read the function declaration after UFUNCTION");
				}
				Function.Name = Tokens[Open - 1].Text;
				size_t ReturnBegin = Pos;
				// Stops at the first word that is neither static nor a qualifier. "static
				// FORCEINLINE const FString& Get()" sets bStatic and gives the return type "const
				// FString&".
				for (; ReturnBegin < Open - 1; ++ReturnBegin)
				{
					const std::string& Text = Tokens[ReturnBegin].Text;
					if (Text == "static")
					{
						Function.bStatic = true;
					}
					else if (!IsQualifier(Text))
					{
						break;
					}
				}
				Function.ReturnType = JoinTokens(Tokens, ReturnBegin, Open - 1);
				// Catches constructors, where nothing but qualifiers stands before the name.
				if (Function.ReturnType.empty())
				{
					throw FParseError(Function.Line, "the function " + Function.Name + " has no return type");
				}
				const size_t Close = FindClosing(Open);
				ParseParams(Open + 1, Close, Function);
				// Only a const behind the parameter list makes the function const; one in the
				// return type or a parameter lies before Close.
				for (size_t Index = Close + 1; Index < End; ++Index)
				{
					Function.bConst = Function.bConst || Tokens[Index].Is("const");
				}
				// Must come after ParseParams, which may move Pos while reading a UPARAM. An
				// inline body is skipped and needs no ";" behind it.
				Pos = bHasBody ? FindClosing(End) + 1 : End + 1;
				return Function;
			}

			void ParseParams(size_t Begin, size_t End, FFunctionDecl& Function)
			{
				if (End == Begin || (End == Begin + 1 && Tokens[Begin].Is("void")))
				{
					return;
				}
				size_t ParamBegin = Begin;
				int Depth = 0;
				// Runs up to and including End, the closing ")", so that the last parameter is
				// stored without a comma after it. The Index < End tests keep that bracket from
				// changing Depth, and Depth keeps the comma of TMap<FName, int32> from splitting a
				// parameter.
				for (size_t Index = Begin; Index <= End; ++Index)
				{
					const FToken& Token = Tokens[Index];
					if (Index < End && (Token.Is("<") || Token.Is("(") || Token.Is("{") || Token.Is("[")))
					{
						++Depth;
					}
					else if (Index < End && (Token.Is(">") || Token.Is(")") || Token.Is("}") || Token.Is("]")))
					{
						--Depth;
					}
					else if (Index == End || (Token.Is(",") && Depth == 0))
					{
						Function.Params.push_back(ParseParam(ParamBegin, Index, Function));
						ParamBegin = Index + 1;
					}
				}
			}

			// Reads the tokens from Begin up to End. "const FVector& Where = FVector(0, 0)" gives
			// the type "FVector", the name Where and the default "FVector(0,0)", with bConst and
			// bReference set and bOut clear.
			FParamDecl ParseParam(size_t Begin, size_t End, const FFunctionDecl& Function)
			{
				FParamDecl Param;
				// An empty parameter, as after a stray comma, has no token of its own, so the
				// error takes the line of the token that ends it.
				const int Line = Tokens[Begin < End ? Begin : End].Line;
				if (Begin < End && Tokens[Begin].Is("UPARAM"))
				{
					// ParseSpecifiers works on the shared cursor, so Pos is borrowed here;
					// ParseFunction sets it again afterwards.
					Pos = Begin + 1;
					const FSpecifiers ParamSpecifiers = ParseSpecifiers("UPARAM");
					Param.bOut = ParamSpecifiers.Has("ref");
					Begin = Pos;
				}
				size_t DeclEnd = End;
				int Depth = 0;
				for (size_t Index = Begin; Index < End; ++Index)
				{
					const FToken& Token = Tokens[Index];
					Depth += (Token.Is("<") || Token.Is("(")) ? 1 : (Token.Is(">") || Token.Is(")")) ? -1 : 0;
					if (Token.Is("=") && Depth == 0)
					{
						DeclEnd = Index;
						Param.Default = JoinTokens(Tokens, Index + 1, End);
						break;
					}
				}
				// Refuses unnamed parameters such as "int32", since a type and a name need two
				// tokens.
				if (DeclEnd <= Begin + 1 || Tokens[DeclEnd - 1].Kind != ETokenKind::Identifier)
				{
					throw FParseError(Line,
						"every parameter of the UFUNCTION " + Function.Name + " needs a type and a name");
				}
				Param.Name = Tokens[DeclEnd - 1].Text;
				size_t TypeBegin = Begin;
				if (Tokens[TypeBegin].Is("const"))
				{
					Param.bConst = true;
					++TypeBegin;
				}
				size_t TypeEnd = DeclEnd - 1;
				if (Tokens[TypeEnd - 1].Is("&"))
				{
					Param.bReference = true;
					--TypeEnd;
				}
				if (TypeEnd <= TypeBegin)
				{
					throw FParseError(Line, "cannot read the type of the parameter " + Param.Name);
				}
				Param.Type = JoinTokens(Tokens, TypeBegin, TypeEnd);
				// A mutable reference counts as output, as does a parameter marked UPARAM(ref); a
				// plain const reference does not.
				Param.bOut = Param.bOut || (Param.bReference && !Param.bConst);
				return Param;
			}

			// Handles "enum EX", "enum class EX" and the older "namespace EX { enum Type { ... };
			// }". In the namespaced form the namespace supplies the name, and the enum inside has
			// to be called Type.
			void ParseEnum()
			{
				FEnumDecl Enum;
				Enum.Specifiers = ParseMarker(Enum.Line);
				if (Accept("namespace"))
				{
					Enum.Form = EEnumForm::Namespaced;
					Enum.Name = ExpectIdentifier("after namespace");
					Expect("{", "after the namespace name");
					Expect("enum", "inside the namespace of a UENUM");
					if (ExpectIdentifier("after enum") != "Type")
					{
						throw FParseError(Tokens[Pos - 1].Line,
							"the enum inside namespace " + Enum.Name + " must be named Type");
					}
				}
				else
				{
					Expect("enum", "after UENUM(...)");
					Enum.Form = Accept("class") || Accept("struct") ? EEnumForm::Scoped : EEnumForm::Regular;
					Enum.Name = ExpectIdentifier("after enum");
				}
				if (Accept(":"))
				{
					const size_t Begin = Pos;
					while (!Current().Is("{"))
					{
						++Pos;
					}
					Enum.UnderlyingType = JoinTokens(Tokens, Begin, Pos);
				}
				if (!Current().Is("{"))
				{
					throw FParseError(Current().Line, "expected '{' after the declaration of enum " + Enum.Name);
				}
				const size_t Close = FindClosing(Pos);
				++Pos;
				// Each call consumes at least the enumerator's name or throws, so the loop reaches
				// Close; a trailing comma is fine.
				while (Pos < Close)
				{
					ParseEnumEntry(Enum, Close);
				}
				Pos = Close + 1;
				Expect(";", "after the body of enum " + Enum.Name);
				// The namespaced form has one more brace to close, after the ";" of the enum
				// itself.
				if (Enum.Form == EEnumForm::Namespaced)
				{
					Expect("}", "closing namespace " + Enum.Name);
				}
				Result.Enums.push_back(std::move(Enum));
			}

			void ParseEnumEntry(FEnumDecl& Enum, size_t Close)
			{
				FEnumEntry Entry;
				// The comment belongs to the name token, so it is taken before the cursor moves
				// on.
				const std::string Comment = Current().Comment;
				Entry.Name = ExpectIdentifier("for an enumerator of " + Enum.Name);
				while (Pos < Close && !Current().Is(","))
				{
					if (Current().Is("UMETA"))
					{
						++Pos;
						// UMETA has no nested meta list: its entries arrive as plain Values and
						// are stored as metadata here. The assignment replaces what an earlier
						// UMETA of the same entry set.
						Entry.Specifiers.Meta = ParseSpecifiers("UMETA").Values;
						continue;
					}
					// An explicit value is passed over, not stored. Jumping over parentheses keeps
					// a comma inside a macro call from ending the entry.
					if (Current().Is("("))
					{
						Pos = FindClosing(Pos);
					}
					++Pos;
				}
				Accept(",");
				if (!Comment.empty() && !Entry.Specifiers.HasMeta("ToolTip"))
				{
					Entry.Specifiers.SetMeta("ToolTip", Comment);
				}
				Enum.Entries.push_back(std::move(Entry));
			}

			// Looks ahead without moving Pos. Requiring "{" or ":" after the name lets a forward
			// declaration like "class IFoo;" pass by, and IFoo stays pending for its real
			// definition.
			bool IsNativeInterfaceAhead() const
			{
				size_t Index = Pos + 1;
				if (Index < Tokens.size() && EndsWith(Tokens[Index].Text, "_API"))
				{
					++Index;
				}
				return Index + 1 < Tokens.size() && PendingNativeInterfaces.count(Tokens[Index].Text) != 0
					&& (Tokens[Index + 1].Is("{") || Tokens[Index + 1].Is(":"));
			}

			void ParseNativeInterface()
			{
				FTypeDecl Type;
				Type.Kind = ETypeKind::NativeInterface;
				Type.Line = Current().Line;
				++Pos;
				// The macro name serves only for error messages; the native class has no marker of
				// its own.
				ParseTypeHead(Type, "UINTERFACE");
				// Each UINTERFACE is matched with one native class, so the name stops being
				// pending once that class is found.
				PendingNativeInterfaces.erase(Type.Name);
				ParseTypeBody(Type);
				Accept(";");
				Result.Types.push_back(std::move(Type));
			}

			std::vector<FToken> Tokens;
			// The shared cursor: index of the next unread token, equal to Tokens.size() at the
			// end.
			size_t Pos = 0;
			// Native class names announced by a UINTERFACE whose definition has not been met yet.
			// Names left here at the end raise no error.
			std::set<std::string> PendingNativeInterfaces;
			FParsedHeader Result;
		};
	}

	FParsedHeader ParseHeader(const std::string& Source)
	{
		return FHeaderParser(Tokenize(Source)).Run();
	}
}
