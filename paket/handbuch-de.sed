# Die Überschriften, die help2man selbst schreibt, deutsch wie in Debians
# übersetzten Handbuchseiten: help2man übersetzt sie nur in einer deutschen
# Locale, die ein Bau nicht voraussetzen kann.
s/^\.SH NAME$/.SH BEZEICHNUNG/
s/^\.SH SYNOPSIS$/.SH ÜBERSICHT/
s/^\.SH DESCRIPTION$/.SH BESCHREIBUNG/
s/^\.SH OPTIONS$/.SH OPTIONEN/
s/^\.SH "SEE ALSO"$/.SH "SIEHE AUCH"/
/^\.TH /{
s/"January /"Januar /
s/"February /"Februar /
s/"March /"März /
s/"May /"Mai /
s/"June /"Juni /
s/"July /"Juli /
s/"October /"Oktober /
s/"December /"Dezember /
}
