/*
 * Splits header source into identifiers, numbers, literals and symbols, each with its line, the
 * comment before it and an editor-only mark. Run makes one pass, choosing a reader by the current
 * character, and the reader moves Pos past what it consumed. Comments and directives produce no
 * tokens: they update PendingComment and ConditionStack, from which Emit fills in the next token.
 * Conditions are not evaluated, so the code of all branches is tokenized. Malformed input such as
 * an unterminated literal throws FParseError.
 */
#include "Tokenizer.h"

#include "HeaderToolError.h"

#include <cctype>

namespace HeaderTool
{
	namespace
	{
		bool IsIdentStart(char C)
		{
			// The cast matters: a plain char may be negative for non-ASCII bytes, and isalpha is
			// undefined for such values.
			return std::isalpha(static_cast<unsigned char>(C)) || C == '_';
		}

		bool IsIdentChar(char C)
		{
			return std::isalnum(static_cast<unsigned char>(C)) || C == '_';
		}

		std::string Trim(const std::string& Text)
		{
			const size_t Begin = Text.find_first_not_of(" \t\r\n");
			if (Begin == std::string::npos)
			{
				return std::string();
			}
			const size_t End = Text.find_last_not_of(" \t\r\n");
			return Text.substr(Begin, End - Begin + 1);
		}

		// Turns a comment body into tooltip text: leading "*" of each line and surrounding blanks removed.
		std::string CleanComment(const std::string& Body)
		{
			std::string Result;
			size_t Pos = 0;
			// The bound is inclusive because Pos may equal the size after a final newline; substr
			// then gives an empty line. The last pass sets Pos to size + 1, which ends the loop. A
			// body of "*\n * Health.\n " becomes "Health.", since lines left empty are dropped.
			while (Pos <= Body.size())
			{
				size_t End = Body.find('\n', Pos);
				if (End == std::string::npos)
				{
					End = Body.size();
				}
				std::string Line = Trim(Body.substr(Pos, End - Pos));
				// Also removes the third slash of a "///" comment, which is still part of the
				// body.
				while (!Line.empty() && (Line.front() == '*' || Line.front() == '/'))
				{
					Line.erase(Line.begin());
				}
				Line = Trim(Line);
				if (!Line.empty())
				{
					if (!Result.empty())
					{
						Result += "\n";
					}
					Result += Line;
				}
				Pos = End + 1;
			}
			return Result;
		}

		class FTokenizer
		{
		public:
			explicit FTokenizer(const std::string& InSource) : Source(InSource) {}

			std::vector<FToken> Run()
			{
				bool bAtLineStart = true;
				while (Pos < Source.size())
				{
					const char C = Source[Pos];
					if (C == '\n')
					{
						++Line;
						++Pos;
						bAtLineStart = true;
						continue;
					}
					if (C == ' ' || C == '\t' || C == '\r' || C == '\f' || C == '\v')
					{
						++Pos;
						continue;
					}
					// Only the backslash is skipped; the line break itself goes through the loop
					// again so that Line is counted there.
					if (C == '\\' && Pos + 1 < Source.size() && (Source[Pos + 1] == '\n' || Source[Pos + 1] == '\r'))
					{
						++Pos;
						continue;
					}
					// Elsewhere on a line a '#' is an ordinary symbol token.
					if (C == '#' && bAtLineStart)
					{
						ReadDirective();
						continue;
					}
					bAtLineStart = false;
					if (C == '/' && Peek(1) == '/')
					{
						ReadLineComment();
						continue;
					}
					if (C == '/' && Peek(1) == '*')
					{
						ReadBlockComment();
						continue;
					}
					ReadToken();
				}
				if (!ConditionStack.empty())
				{
					throw FParseError(Line, "unterminated #if block");
				}
				return Tokens;
			}

		private:
			char Peek(size_t Offset) const { return Pos + Offset < Source.size() ? Source[Pos + Offset] : '\0'; }

			// A comment that trails code on the same line documents that code, not what follows.
			bool TrailsCode() const { return !Tokens.empty() && Tokens.back().Line == Line; }

			void ReadLineComment()
			{
				const size_t End = Source.find('\n', Pos);
				const std::string Body =
					Source.substr(Pos + 2, (End == std::string::npos ? Source.size() : End) - Pos - 2);
				// Consecutive "//" lines form one comment.
				if (!TrailsCode())
				{
					const bool bContinues = !PendingComment.empty() && LastLineCommentLine == Line - 1;
					const std::string Text = CleanComment(Body);
					PendingComment = bContinues ? PendingComment + "\n" + Text : Text;
					LastLineCommentLine = Line;
				}
				// Stops at the newline rather than after it, because Run does the line counting.
				Pos = End == std::string::npos ? Source.size() : End;
			}

			void ReadBlockComment()
			{
				// Both values are taken before the loop below advances Line: the error needs the
				// opening line, and TrailsCode compares against the current one.
				const int StartLine = Line;
				const bool bTrailsCode = TrailsCode();
				const size_t End = Source.find("*/", Pos + 2);
				if (End == std::string::npos)
				{
					throw FParseError(StartLine, "unterminated comment");
				}
				const std::string Body = Source.substr(Pos + 2, End - Pos - 2);
				for (char C : Body)
				{
					Line += C == '\n' ? 1 : 0;
				}
				if (!bTrailsCode)
				{
					PendingComment = CleanComment(Body);
					// No line has number 0, so -1 never equals Line - 1 and a following "//"
					// comment replaces this one instead of joining it.
					LastLineCommentLine = -1;
				}
				Pos = End + 2;
			}

			void ReadDirective()
			{
				std::string Text;
				while (Pos < Source.size() && Source[Pos] != '\n')
				{
					// Joins a continued directive into one text, with a space for the break. The
					// skip is three characters for "\\\r\n" and two for "\\\n"; Line is advanced
					// here because Run does not see these newlines.
					if (Source[Pos] == '\\' && (Peek(1) == '\n' || (Peek(1) == '\r' && Peek(2) == '\n')))
					{
						Pos += Peek(1) == '\r' ? 3 : 2;
						++Line;
						Text += ' ';
						continue;
					}
					// Drops a trailing comment, which would otherwise defeat the exact comparison
					// of conditions in TrackCondition.
					if (Source[Pos] == '/' && Peek(1) == '/')
					{
						while (Pos < Source.size() && Source[Pos] != '\n')
						{
							++Pos;
						}
						break;
					}
					Text += Source[Pos++];
				}
				// Run calls this with Pos on '#', so Text has at least that character to remove.
				// Trimming allows "#  if".
				TrackCondition(Trim(Text.substr(1)));
			}

			void TrackCondition(const std::string& Directive)
			{
				size_t NameEnd = 0;
				while (NameEnd < Directive.size() && IsIdentChar(Directive[NameEnd]))
				{
					++NameEnd;
				}
				const std::string Name = Directive.substr(0, NameEnd);
				const std::string Condition = Trim(Directive.substr(NameEnd));
				// The whole condition must match, so "WITH_EDITOR && X" and "!WITH_EDITOR" do not
				// count as editor-only.
				const bool bEditorCondition = Condition == "WITH_EDITORONLY_DATA" || Condition == "WITH_EDITOR"
					|| Condition == "defined(WITH_EDITORONLY_DATA)" || Condition == "defined(WITH_EDITOR)";
				if (Name == "if" || Name == "ifdef" || Name == "ifndef")
				{
					// Conditions of other kinds are pushed as false, so that their #endif does not
					// pop an enclosing entry.
					ConditionStack.push_back(Name == "if" && bEditorCondition);
				}
				else if (Name == "elif" || Name == "else")
				{
					if (ConditionStack.empty())
					{
						throw FParseError(Line, "#" + Name + " without #if");
					}
					// The alternative branch is not editor-only by this condition, though an
					// enclosing one may still make it so.
					ConditionStack.back() = false;
				}
				else if (Name == "endif")
				{
					if (ConditionStack.empty())
					{
						throw FParseError(Line, "#endif without #if");
					}
					ConditionStack.pop_back();
				}
			}

			bool InEditorOnlyBlock() const
			{
				for (bool bEditor : ConditionStack)
				{
					if (bEditor)
					{
						return true;
					}
				}
				return false;
			}

			void Emit(ETokenKind Kind, std::string Text, int TokenLine)
			{
				FToken Token;
				Token.Kind = Kind;
				Token.Text = std::move(Text);
				Token.Line = TokenLine;
				Token.Comment = std::move(PendingComment);
				Token.bEditorOnly = InEditorOnlyBlock();
				// A comment belongs to the first token after it only; the explicit clear is needed
				// because a moved-from string has no guaranteed content.
				PendingComment.clear();
				Tokens.push_back(std::move(Token));
			}

			// The token text keeps its prefix, quotes and escapes exactly as written in the
			// source.
			void ReadQuoted(char Quote, ETokenKind Kind, std::string Prefix)
			{
				const int StartLine = Line;
				std::string Text = std::move(Prefix);
				Text += Source[Pos++];
				while (true)
				{
					if (Pos >= Source.size() || Source[Pos] == '\n')
					{
						throw FParseError(StartLine,
							Kind == ETokenKind::String ? "unterminated string literal"
													   : "unterminated character literal");
					}
					const char C = Source[Pos++];
					Text += C;
					if (C == '\\' && Pos < Source.size())
					{
						Text += Source[Pos++];
						continue;
					}
					if (C == Quote)
					{
						break;
					}
				}
				Emit(Kind, std::move(Text), StartLine);
			}

			void ReadToken()
			{
				const char C = Source[Pos];
				if (IsIdentStart(C))
				{
					const size_t Start = Pos;
					while (Pos < Source.size() && IsIdentChar(Source[Pos]))
					{
						++Pos;
					}
					std::string Ident = Source.substr(Start, Pos - Start);
					// These are prefixes only when a quote follows directly; otherwise L or u is
					// an ordinary identifier.
					const bool bStringPrefix = Ident == "u8" || Ident == "u" || Ident == "U" || Ident == "L";
					if (bStringPrefix && Pos < Source.size() && (Source[Pos] == '"' || Source[Pos] == '\''))
					{
						ReadQuoted(Source[Pos], Source[Pos] == '"' ? ETokenKind::String : ETokenKind::Char, Ident);
						return;
					}
					Emit(ETokenKind::Identifier, std::move(Ident), Line);
					return;
				}
				if (std::isdigit(static_cast<unsigned char>(C))
					|| (C == '.' && std::isdigit(static_cast<unsigned char>(Peek(1)))))
				{
					const size_t Start = Pos;
					while (Pos < Source.size())
					{
						const char D = Source[Pos];
						// A sign continues a number only after a decimal exponent: 1e-5 is one
						// token, while 0x1E-5 becomes 0x1E, - and 5, since E is a hex digit there.
						const bool bExponentSign = (D == '+' || D == '-')
							&& (Source[Pos - 1] == 'e' || Source[Pos - 1] == 'E')
							&& !(Source[Start] == '0' && Pos > Start + 1
								&& (Source[Start + 1] == 'x' || Source[Start + 1] == 'X'));
						if (!(IsIdentChar(D) || D == '.' || D == '\'' || bExponentSign))
						{
							break;
						}
						++Pos;
					}
					Emit(ETokenKind::Number, Source.substr(Start, Pos - Start), Line);
					return;
				}
				if (C == '"')
				{
					ReadQuoted('"', ETokenKind::String, std::string());
					return;
				}
				if (C == '\'')
				{
					ReadQuoted('\'', ETokenKind::Char, std::string());
					return;
				}
				// "::" is the only symbol of two characters. Others are split, so the ">>" that
				// closes nested templates arrives as two ">" tokens.
				if (C == ':' && Peek(1) == ':')
				{
					Pos += 2;
					Emit(ETokenKind::Symbol, "::", Line);
					return;
				}
				++Pos;
				Emit(ETokenKind::Symbol, std::string(1, C), Line);
			}

			// A reference, not a copy: the source text must outlive the tokenizer.
			const std::string& Source;
			size_t Pos = 0;
			int Line = 1;
			std::string PendingComment;
			int LastLineCommentLine = -1;
			// One entry per open conditional, innermost last; true marks an editor-only branch.
			std::vector<bool> ConditionStack;
			std::vector<FToken> Tokens;
		};
	}

	std::vector<FToken> Tokenize(const std::string& Source)
	{
		return FTokenizer(Source).Run();
	}
}
