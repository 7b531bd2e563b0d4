// The in-memory window: the five field operations with their caret and selection effects.
#include "calc/memory_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

using namespace tavrelo;

namespace {
std::pair<int, int> SelectionOf(const InMemoryFields& fields, FieldId field)
{
    return { fields.State(field).selStart, fields.State(field).selLength };
}

TEST(InMemoryFields, StartWithTheControlNames)
{
    const InMemoryFields fields;
    EXPECT_EQ(fields.GetFieldText(FieldId::Eckenanzahl), "Eckenanzahl");
    EXPECT_EQ(fields.GetFieldText(FieldId::EckWinkel), "EckWinkel");
    EXPECT_EQ(fields.GetFieldText(FieldId::GehrungsWinkel), "GehrungsWinkel");
    EXPECT_EQ(fields.GetFieldText(FieldId::Laengendifferenz), "Laengendifferenz");
    EXPECT_EQ(fields.GetFieldText(FieldId::Friesbreite), "Friesbreite");
}

TEST(InMemoryFields, SetFieldTextWithTheSameTextKeepsCaretAndSelection)
{
    InMemoryFields fields;
    fields.Type(FieldId::EckWinkel, "90,0");
    fields.Select(FieldId::EckWinkel, 1, 2);
    fields.SetFieldText(FieldId::EckWinkel, "90,0");
    EXPECT_EQ(fields.GetFieldText(FieldId::EckWinkel), "90,0");
    EXPECT_EQ(SelectionOf(fields, FieldId::EckWinkel), std::make_pair(1, 2));
}

TEST(InMemoryFields, SetFieldTextWithAnotherTextPutsTheCaretAtZero)
{
    InMemoryFields fields;
    fields.Type(FieldId::EckWinkel, "90,0");
    fields.Select(FieldId::EckWinkel, 1, 2);
    fields.SetFieldText(FieldId::EckWinkel, "90.0"); // differs in one byte only
    EXPECT_EQ(fields.GetFieldText(FieldId::EckWinkel), "90.0");
    EXPECT_EQ(SelectionOf(fields, FieldId::EckWinkel), std::make_pair(0, 0));

    fields.Type(FieldId::Friesbreite, "40");
    fields.SetFieldText(FieldId::Friesbreite, "");
    EXPECT_EQ(fields.GetFieldText(FieldId::Friesbreite), "");
    EXPECT_EQ(SelectionOf(fields, FieldId::Friesbreite), std::make_pair(0, 0));
}

TEST(InMemoryFields, GetFieldCaretIsTheLowerEndOfTheSelection)
{
    InMemoryFields fields;
    fields.Type(FieldId::GehrungsWinkel, "45.00");
    EXPECT_EQ(fields.GetFieldCaret(FieldId::GehrungsWinkel), 5);
    fields.Select(FieldId::GehrungsWinkel, 4, -3); // dragged to the left: characters 1 to 4
    EXPECT_EQ(fields.GetFieldCaret(FieldId::GehrungsWinkel), 1);
    EXPECT_EQ(SelectionOf(fields, FieldId::GehrungsWinkel), std::make_pair(1, 3));
}

TEST(InMemoryFields, SetFieldCaretRemovesTheSelection)
{
    InMemoryFields fields;
    fields.Type(FieldId::GehrungsWinkel, "45.00");
    fields.Select(FieldId::GehrungsWinkel, 0, 5);
    fields.SetFieldCaret(FieldId::GehrungsWinkel, 2);
    EXPECT_EQ(SelectionOf(fields, FieldId::GehrungsWinkel), std::make_pair(2, 0));
    // An index beyond the text stops at its end, as an edit control does.
    fields.SetFieldCaret(FieldId::GehrungsWinkel, 99);
    EXPECT_EQ(SelectionOf(fields, FieldId::GehrungsWinkel), std::make_pair(5, 0));
    fields.SetFieldCaret(FieldId::GehrungsWinkel, -1);
    EXPECT_EQ(SelectionOf(fields, FieldId::GehrungsWinkel), std::make_pair(0, 0));
}

TEST(InMemoryFields, SelectFieldCharsSelectsFromTheSelectionStart)
{
    InMemoryFields fields;
    fields.Type(FieldId::Eckenanzahl, "12345");
    fields.Select(FieldId::Eckenanzahl, 1, 3);
    fields.SelectFieldChars(FieldId::Eckenanzahl, 2);
    EXPECT_EQ(SelectionOf(fields, FieldId::Eckenanzahl), std::make_pair(1, 2));
    // A count that runs past the end selects up to the end.
    fields.SelectFieldChars(FieldId::Eckenanzahl, 10);
    EXPECT_EQ(SelectionOf(fields, FieldId::Eckenanzahl), std::make_pair(1, 4));
    fields.SetFieldCaret(FieldId::Eckenanzahl, 0);
    fields.SelectFieldChars(FieldId::Eckenanzahl, 5);
    EXPECT_EQ(SelectionOf(fields, FieldId::Eckenanzahl), std::make_pair(0, 5));
}

TEST(InMemoryFields, IndicesCountCharactersNotBytes)
{
    InMemoryFields fields;
    fields.Type(FieldId::Friesbreite, "4ä€5"); // 4 characters in 7 bytes
    EXPECT_EQ(SelectionOf(fields, FieldId::Friesbreite), std::make_pair(4, 0));
    fields.SetFieldCaret(FieldId::Friesbreite, 6);
    EXPECT_EQ(SelectionOf(fields, FieldId::Friesbreite), std::make_pair(4, 0));
    fields.Select(FieldId::Friesbreite, 1, 10);
    EXPECT_EQ(SelectionOf(fields, FieldId::Friesbreite), std::make_pair(1, 3));
}

// The count every caret index is measured against, in the window's fields and in memory alike.
TEST(CharacterCount, CountsCharactersNotBytes)
{
    using namespace std::string_view_literals;
    const std::pair<std::string_view, int> rows[] = {
        { ""sv, 0 }, // an emptied field
        { "40,0"sv, 4 }, // ASCII: one byte each
        { "ä"sv, 1 }, // two bytes
        { "12€"sv, 3 }, // the euro sign is three bytes
        { "🙂x"sv, 2 }, // four bytes, then one
        { "4\0"sv, 2 }, // a pasted zero byte is a character like any other
    };
    for (const auto& [text, count] : rows) {
        SCOPED_TRACE(std::string(text));
        EXPECT_EQ(CharacterCount(text), count);
    }
}

TEST(InMemoryFields, SelectionOutsideTheTextIsCut)
{
    InMemoryFields fields;
    fields.Type(FieldId::EckWinkel, "90");
    fields.Select(FieldId::EckWinkel, 5, 3);
    EXPECT_EQ(SelectionOf(fields, FieldId::EckWinkel), std::make_pair(2, 0));
    fields.Select(FieldId::EckWinkel, -4, 5);
    EXPECT_EQ(SelectionOf(fields, FieldId::EckWinkel), std::make_pair(0, 1));
    fields.Select(FieldId::EckWinkel, 2147483647, 2147483647);
    EXPECT_EQ(SelectionOf(fields, FieldId::EckWinkel), std::make_pair(2, 0));
}
}
