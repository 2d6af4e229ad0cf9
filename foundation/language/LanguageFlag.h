// The process-wide language flag: whether the chosen language pack is other than the
// built-in Chinese one. Requests send "en" or "cn" by it.
#pragma once

// False until a language is chosen. Any thread may read it.
bool IsEnglishLanguage();
// Set when a language is chosen (true for any pack but the built-in Chinese one).
void SetEnglishLanguage(bool english);
