#pragma once

#include <cstdint>

// The device engine's HRESULT codes. Every engine operation answers with one of these
// (0 = success); nothing is thrown across the engine layer.
namespace EngineError {
constexpr int32_t Ok = 0;
constexpr int32_t AccessDenied = int32_t(0x80070005);      // read-only file or cursor
constexpr int32_t OutOfMemory = int32_t(0x8007000E);
constexpr int32_t NotUpdatable = int32_t(0x800A0CB3);      // write on a read-only recordset
constexpr int32_t TypeConversion = int32_t(0x80040E07);    // literal not convertible to column type
constexpr int32_t NoCommand = int32_t(0x80040E0C);
constexpr int32_t NoSuchColumn = int32_t(0x80040E11);
constexpr int32_t Syntax = int32_t(0x80040E14);
constexpr int32_t TooLong = int32_t(0x80040E21);           // text too long for varchar(n)
constexpr int32_t IndexExists = int32_t(0x80040E34);
constexpr int32_t NoSuchIndex = int32_t(0x80040E35);
constexpr int32_t NoSuchTable = int32_t(0x80040E37);
constexpr int32_t DuplicateField = int32_t(0x80040E3E);
constexpr int32_t TableExists = int32_t(0x80040E3F);
constexpr int32_t JoinNeedsIndex = int32_t(0x80040E40);
constexpr int32_t TypeCompare = int32_t(0x80040E41);
constexpr int32_t TooManyColumns = int32_t(0x80040E42);
constexpr int32_t CannotStore = int32_t(0x80040E57);
constexpr int32_t Fail = int32_t(0x80004005);               // generic failure (missing or bad file)

// The user message of every code the engine returns, or nullptr for any other code.
const char *message(int32_t code);
}
