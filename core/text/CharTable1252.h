// The 256 characters of the Windows-1252 code page with their hexadecimal text, symbol and name.
#pragma once

// One code of the code page. Texts are UTF-8.
struct CHAR_1252_RECORD {
  int code;                 // 0..255
  char character;           // the code as a byte
  char16_t unicode;         // the character it stands for; 0 where the code page leaves it undefined
  const char* hexText;      // "0x00" to "0xFF"
  const char* symbol;       // ASCII mnemonic of a control code or the blank, else the character; "" when undefined
  const char* description;  // English name; "Unused" when undefined
};

constexpr int CHAR_TABLE_1252_SIZE = 256;

// The table in code order; it lives as long as the library.
const CHAR_1252_RECORD* getCharTable1252();
