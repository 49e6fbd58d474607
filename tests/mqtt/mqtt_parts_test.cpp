// SPDX-License-Identifier: GPL-3.0-or-later
#include "mqtt_url.h"
#include "multimon_line_parser.h"
#include "publish_queue.h"
#include "seen_window.h"
#include "telegram_json.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <gtest/gtest.h>

using namespace meldlux::multimon;

TEST(TelegramJson, EachKindCarriesItsFieldsTimeAndLineAndReadsBack) {
  struct Case {
    const char* multimon;
    const char* kind;
    const char* field;
    QVariant value;
  };
  const Case cases[] = {
      {"ZVEI1: 2E3E4", "zvei", "code", QStringLiteral("22334")},
      {"POCSAG1200: Address: 1234567  Function: 1  Alpha:   ]bung S}d<EOT>", "pocsag", "text",
       QString::fromUtf8("Übung Süd")},
      {"FMS: 371315910146 (6=Feuerwehr     \t4=Berlin          \tOrt 0x10=016\tFZG 1951\t"
       "Status 3=Einsatz Ab    \t0=FZG->LST\t0=I  (ohneNA,ohneSIGNAL)\t) CRC correct",
       "fms", "identifier", QStringLiteral("64101951")},
  };
  MultimonLineParser parser({});
  // Half past four in the afternoon in Berlin, in winter: one hour ahead of UTC.
  const QDateTime time(QDate(2026, 12, 7), QTime(16, 30, 0, 250),
                       QTimeZone(QByteArrayLiteral("Europe/Berlin")));
  for (const Case& c : cases) {
    const auto telegram = parser.parse(QString::fromUtf8(c.multimon));
    ASSERT_TRUE(telegram) << c.multimon;
    const QByteArray json = TelegramJson::encode(*telegram, QStringLiteral("r1-7"),
                                                 QStringLiteral("wache"), time);
    const QJsonObject object = QJsonDocument::fromJson(json).object();
    EXPECT_EQ(object.value("kind").toString(), QLatin1String(c.kind));
    EXPECT_EQ(object.value("site").toString(), u"wache");
    EXPECT_EQ(object.value("time").toString(), u"2026-12-07T16:30:00.250+01:00");
    EXPECT_EQ(object.value("fields").toObject().value(QLatin1String(c.field)).toVariant(),
              c.value)
        << json.toStdString();
    const auto back = TelegramJson::decode(json);
    ASSERT_TRUE(back) << json.toStdString();
    EXPECT_EQ(back->id, u"r1-7");
    EXPECT_EQ(back->line, telegram->wireLine());
  }
}

TEST(TelegramJson, RefusesWhatCouldNotBeServedAsOneLine) {
  const QByteArray bad[] = {
      "",
      "not json",
      "[\"ZVEI\\t21001\"]",
      "{\"line\":\"ZVEI\\t21001\"}",                           // no id
      "{\"id\":7,\"line\":\"ZVEI\\t21001\"}",                   // id not a string
      "{\"id\":\"a\",\"line\":\"\"}",
      "{\"id\":\"a\",\"line\":\"ZVEI\\t21001\\r\\nExit\"}",     // a second line slipped in
      "{\"id\":\"a\",\"line\":\"ZVEI\\t2\\u00001\"}",
      "{\"id\":\"a\",\"line\":\"" + QByteArray(5000, 'x') + "\"}",
      "{\"id\":\"a\",\"line\":\"x\",\"pad\":\"" + QByteArray(70000, 'x') + "\"}",
  };
  for (const QByteArray& payload : bad)
    EXPECT_FALSE(TelegramJson::decode(payload)) << payload.left(80).toStdString();
}

TEST(PublishQueue, KeepsTheNewestInOrderAndCountsWhatWent) {
  PublishQueue queue(3);
  std::vector<bool> room;
  for (int i = 1; i <= 5; ++i)
    room.push_back(queue.push({{QByteArray::number(i), {}, false}}));
  EXPECT_EQ(room, (std::vector<bool>{true, true, true, false, false}));
  EXPECT_EQ(queue.dropped(), 2);
  QByteArray order;
  while (!queue.empty())
    order += queue.takeFront().front().topic;
  EXPECT_EQ(order, "345");
}

TEST(SeenWindow, SkipsARepeatUntilTheIdIsOutOfTheWindow) {
  SeenWindow seen(3);
  EXPECT_TRUE(seen.firstTime("a"));
  EXPECT_FALSE(seen.firstTime("a"));
  for (const char* id : {"b", "c"})
    EXPECT_TRUE(seen.firstTime(id));
  EXPECT_FALSE(seen.firstTime("a"));
  EXPECT_TRUE(seen.firstTime("d")); // pushes "a" out
  EXPECT_TRUE(seen.firstTime("a"));
  EXPECT_FALSE(seen.firstTime("d"));
}

TEST(MqttUrl, ReadsSchemeHostAndPortAndRefusesTheRest) {
  struct Case {
    const char* text;
    const char* parsed; // nullptr: refused
  };
  const Case cases[] = {
      {"mqtt://broker.example", "mqtt://broker.example:1883"},
      {"mqtts://broker.example", "mqtts://broker.example:8883"},
      {"MQTT://127.0.0.1:1999/", "mqtt://127.0.0.1:1999"},
      {"mqtts://[::1]:8884", "mqtts://[::1]:8884"},
      {"mqtt://user:secret@broker", nullptr}, // a password belongs in a file
      {"http://broker", nullptr},
      {"mqtt://", nullptr},
      {"mqtt://broker:70000", nullptr},
      {"mqtt://broker/topic", nullptr},
      {"broker:1883", nullptr},
  };
  for (const Case& c : cases) {
    const auto url = MqttUrl::parse(QString::fromLatin1(c.text));
    EXPECT_EQ(url ? url->toString().toStdString() : std::string("refused"),
              c.parsed ? c.parsed : "refused")
        << c.text;
  }
}
