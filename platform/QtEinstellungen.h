#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Was das Programm über einen Neustart hinaus behält, in den Einstellungen des
// Benutzers (unter Linux $XDG_CONFIG_HOME/Kontorspiel/Kontorspiel.ini). Auch
// ohne Anwendung lesbar: die Befehlszeile wird vor ihr gelesen.

// Je Name, der gemerkt ist, Name und Wert, in der Folge der Namen
std::vector<std::pair<std::string, std::string>> liesEinstellungen(std::span<const std::string_view> Namen);
void schreibeEinstellung(std::string_view Name, const std::string& Wert);
