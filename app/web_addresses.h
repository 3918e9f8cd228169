// Where the Help menu sends the user. Placeholders (reserved example domains) until
// the project has a site and a mailbox of its own.
#pragma once

constexpr const char ostrel_web_address[] = "https://ostrel.example.org/";
constexpr const char ostrel_mail_address[] = "ostrel@example.org";
