/*
 * Checks the settings store TZelSettings and the helpers built on it. A setting must be registered
 * with a default before it is read or written. Registration reads the stored value once, and
 * writes go to QSettings under the company and program name. That is the user scope, or the system
 * scope for a machine store, with optional sub keys; the first store under a new company name
 * copies the legacy company's key. TZelViewSettings and TZelSettingKey read and write through the
 * global store, and an environment variable can override a service setting for the running
 * process.
 */
#include "Zel/Core/ZelErrors.h"
#include "Zel/Core/ZelProgram.h"
#include "Zel/Core/ZelSettings.h"
#include "Zel/Core/ZelSettingsAccess.h"
#include "Zel/Core/ZelViewSettings.h"

#include <QSettings>
#include <QTemporaryDir>

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <typeinfo>

namespace {
// Every test writes into folders of its own: the user's and the system's settings.
class ZelSettings : public ::testing::Test {
protected:
    // Pointing both native scopes at temporary folders keeps the tests away from real settings.
    // Freeing the global store on both ends keeps each test from seeing a store from another test.
    void SetUp() override {
        ASSERT_TRUE(mUser.isValid() && mSystem.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, mUser.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, mSystem.path());
        FreeGlobalSettings();
    }
    void TearDown() override { FreeGlobalSettings(); }

    // Fallbacks are off so that contains() and value() see only this company and program key, not
    // the system scope or company-wide keys.
    static std::unique_ptr<QSettings> user(const QString& company = GetCompanyName()) {
        auto s = std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, company, GetProgramName());
        s->setFallbacksEnabled(false);
        return s;
    }

    QTemporaryDir mUser;
    QTemporaryDir mSystem;
};

// Returns the message of an EZelInternalError thrown by f, or "<no error>" if nothing is thrown;
// other exception types pass through to the test.
QString internalErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const EZelInternalError& e) {
        return e.Message();
    }
    return QStringLiteral("<no error>");
}
}  // namespace

// All four accessors report the same message for a name that was never registered.
TEST_F(ZelSettings, UnregisteredNameIsAnInternalError) {
    TZelSettings settings;
    const QString expected = QStringLiteral("Internt fel: Hittar ingen inställning som heter \"Saknas\"");
    int value = 0;
    EXPECT_EQ(internalErrorOf([&] { settings.GetSetting(QStringLiteral("Saknas"), value); }), expected);
    EXPECT_EQ(internalErrorOf([&] { settings.SetSetting(QStringLiteral("Saknas"), 5); }), expected);
    EXPECT_EQ(internalErrorOf([&] { settings.Value(QStringLiteral("Saknas")); }), expected);
    EXPECT_EQ(internalErrorOf([&] { settings.GetSettingAsIntegerNoDefault(QStringLiteral("Saknas")); }), expected);
    // A write that may miss does nothing.
    settings.SetSetting(QStringLiteral("Saknas"), 5, true);
    EXPECT_FALSE(settings.SettingExists(QStringLiteral("Saknas")));
    EXPECT_FALSE(user()->contains(QStringLiteral("Saknas")));
}

TEST_F(ZelSettings, RegisteringTwiceAndReadingTheWrongKind) {
    TZelSettings settings;
    settings.RegisterSetting(QStringLiteral("Bredd"), 100);
    // Names compare without regard to case, so "BREDD" clashes with "Bredd".
    EXPECT_EQ(internalErrorOf([&] { settings.RegisterSetting(QStringLiteral("BREDD"), 200); }),
              QStringLiteral("String list does not allow duplicates"));
    settings.ReRegisterSetting(QStringLiteral("bredd"), 300);  // registered already: the first default stays
    EXPECT_EQ(settings.GetSettingAsIntegerNoDefault(QStringLiteral("Bredd")), 100);
    bool flag = false;
    // The setting was registered as an integer, so reading it as a bool or writing text throws
    // std::bad_cast.
    EXPECT_THROW(settings.GetSetting(QStringLiteral("Bredd"), flag), std::bad_cast);
    EXPECT_THROW(settings.SetSetting(QStringLiteral("Bredd"), QStringLiteral("text")), std::bad_cast);
}

TEST_F(ZelSettings, ValuesSurviveANewStore) {
    struct Case {
        const char* name;
        QVariant value;
    };
    // The cases reach for edges: the largest int, doubles without an exact decimal form, a tiny
    // negative, text with quotes, equals and semicolon, non-ASCII letters, and empty text.
    const Case cases[] = {
        {"Sant", true},
        {"Falskt", false},
        {"MinusEtt", -1},
        {"Stort", 2147483647},
        {"MinusEttDouble", -1.0},
        {"EnTiondel", 0.1},
        {"EnTredjedel", 1.0 / 3.0},
        {"Litet", -2.5e-300},
        {"Text", QStringLiteral("Räksmörgås = ; \"citat\" 'apostrof'")},
        {"TomText", QString()},
    };
    {
        // Each default differs from the value written (the opposite bool, 7 or "standard"), so
        // reading back a default fails the test. The inner block ends this store before the second
        // one opens.
        TZelSettings settings;
        for (const Case& c : cases) {
            const QString name = QString::fromLatin1(c.name);
            switch (c.value.typeId()) {
                case QMetaType::Bool:
                    settings.RegisterSetting(name, !c.value.toBool());
                    settings.SetSetting(name, c.value.toBool());
                    break;
                case QMetaType::Int:
                    settings.RegisterSetting(name, 7);
                    settings.SetSetting(name, c.value.toInt());
                    break;
                case QMetaType::Double:
                    settings.RegisterSetting(name, 7.0);
                    settings.SetSetting(name, c.value.toDouble());
                    break;
                default:
                    settings.RegisterSetting(name, "standard");
                    settings.SetSetting(name, c.value.toString());
            }
        }
    }
    TZelSettings again;
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        SCOPED_TRACE(name.toStdString());
        switch (c.value.typeId()) {
            // Bool and int go through the getters that take a default; doubles and text are
            // registered first and then read through GetSetting.
            case QMetaType::Bool: EXPECT_EQ(again.GetSettingAsBoolean(name, !c.value.toBool()), c.value.toBool()); break;
            case QMetaType::Int: EXPECT_EQ(again.GetSettingAsInteger(name, 7), c.value.toInt()); break;
            case QMetaType::Double: {
                again.RegisterSetting(name, 7.0);
                double value = 0;
                again.GetSetting(name, value);
                // 1/3 and -2.5e-300 must come back bit for bit, so the stored text keeps every
                // digit the double needs.
                EXPECT_EQ(value, c.value.toDouble());  // exactly, not nearly
                break;
            }
            default: {
                again.RegisterSetting(name, "standard");
                QString value;
                again.GetSetting(name, value);
                EXPECT_EQ(value, c.value.toString());
            }
        }
    }
    // Value gives the stored text: 0.1 reads as "0.1", and true as "1".
    EXPECT_EQ(again.Value(QStringLiteral("EnTiondel")), QStringLiteral("0.1"));
    EXPECT_EQ(again.Value(QStringLiteral("Sant")), QStringLiteral("1"));
    EXPECT_EQ(again.Value(QStringLiteral("MinusEtt")), QStringLiteral("-1"));
}

// The direct write of 1500 is not seen by the store that registered earlier; only a new store that
// registers afterwards reads it.
TEST_F(ZelSettings, DefaultWhileNothingIsStoredAndValueReadOnceAtRegistration) {
    TZelSettings settings;
    settings.RegisterSetting(QStringLiteral("ZoomLevel"), 1000);
    EXPECT_EQ(settings.GetSettingAsIntegerNoDefault(QStringLiteral("ZoomLevel")), 1000);
    EXPECT_FALSE(user()->contains(QStringLiteral("ZoomLevel")));  // reading writes nothing
    user()->setValue(QStringLiteral("ZoomLevel"), 1500);
    EXPECT_EQ(settings.GetSettingAsIntegerNoDefault(QStringLiteral("ZoomLevel")), 1000);
    TZelSettings later;
    EXPECT_EQ(later.GetSettingAsInteger(QStringLiteral("ZoomLevel"), 1000), 1500);
}

TEST_F(ZelSettings, LocalMachineAndSubKeysAreKeptApart) {
    TZelSettings personal;
    // This machine store, opened with a program name, sub key Job0 and true, writes to the system
    // scope under Job0/, as the direct QSettings read below shows.
    TZelSettings machine(QString(), QStringLiteral("LokraPenFormService"), QStringLiteral("Job0"), true);
    personal.RegisterSetting(QStringLiteral("MailServer"), "saknas");
    machine.RegisterSetting(QStringLiteral("MailServer"), "saknas");
    machine.SetSetting(QStringLiteral("MailServer"), "smtp.kommun.se");
    EXPECT_EQ(personal.Value(QStringLiteral("MailServer")), QStringLiteral("saknas"));
    QSettings system(QSettings::NativeFormat, QSettings::SystemScope, GetCompanyName(),
                     QStringLiteral("LokraPenFormService"));
    EXPECT_EQ(system.value(QStringLiteral("Job0/MailServer")).toString(), QStringLiteral("smtp.kommun.se"));
    EXPECT_FALSE(user()->contains(QStringLiteral("MailServer")));

    // The sub key is created under this store's own key, so Job1 sits beneath Job0: the root lists
    // only Job0 and the Job0 store lists Job1.
    machine.CreateSubKey(QStringLiteral("Job1"));
    TZelSettings machineRoot(QString(), QStringLiteral("LokraPenFormService"), QString(), true);
    EXPECT_EQ(machineRoot.GetSubKeyNames(), QStringList({QStringLiteral("Job0")}));
    EXPECT_EQ(machine.GetSubKeyNames(), QStringList({QStringLiteral("Job1")}));
}

TEST_F(ZelSettings, OnlyThisMachinesRegistryExists) {
    // "." and \\. both name this machine; any other name throws EZelError.
    EXPECT_NO_THROW(TZelSettings(QString(), QString(), QString(), false, QStringLiteral(".")));
    EXPECT_NO_THROW(TZelSettings(QString(), QString(), QString(), false, QStringLiteral("\\\\.")));
    try {
        TZelSettings remote(QString(), QString(), QString(), false, QStringLiteral("server1"));
        FAIL() << "a remote registry opened";
    } catch (const EZelError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("mRegistry.RegistryConnect failed"));
    }
}

TEST_F(ZelSettings, ANewCompanyNameCopiesTheLegacyKeyOnce) {
    // The value is written under the legacy company name only, so the first store finds nothing
    // under the current name.
    user(TZelSettings::LegacyCompanyName())->setValue(QStringLiteral("FormWidth"), 640);
    {
        TZelSettings settings;
        EXPECT_EQ(settings.GetSettingAsInteger(QStringLiteral("FormWidth"), 992), 640);
        settings.SetSetting(QStringLiteral("FormWidth"), 800);
    }
    user(TZelSettings::LegacyCompanyName())->setValue(QStringLiteral("FormWidth"), 500);
    TZelSettings again;
    // The copy happens once: the legacy key's later change to 500 is not copied over the 800
    // written under the current name, and the legacy key itself is never changed.
    EXPECT_EQ(again.GetSettingAsInteger(QStringLiteral("FormWidth"), 992), 800);
    EXPECT_EQ(user(TZelSettings::LegacyCompanyName())->value(QStringLiteral("FormWidth")).toInt(), 500);
}

TEST_F(ZelSettings, WithoutLoginNothingGoesToTheDatabase) {
    TZelSettings settings;
    EXPECT_FALSE(settings.UsesZelRegistry());
    EXPECT_EQ(settings.ZelRegistryKeyCode(), -1);
    // Setting only a user name does not switch on the database store; the key code stays -1 and
    // values go to QSettings.
    settings.SetUserName(QStringLiteral("anna"));  // not converted: the user's name alone opens nothing
    settings.RegisterSetting(QStringLiteral("ViewTree"), true);
    settings.SetSetting(QStringLiteral("ViewTree"), false);
    // Booleans are stored as integers, so false reads back as 0.
    EXPECT_EQ(user()->value(QStringLiteral("ViewTree")).toInt(), 0);
    EXPECT_EQ(settings.ZelRegistryKeyCode(), -1);
}

TEST_F(ZelSettings, ViewSettingsLoadAndSaveOnlySwitchedOnGroups) {
    user()->setValue(QStringLiteral("ViewTree"), 0);
    user()->setValue(QStringLiteral("ViewBuildings"), 0);
    TZelViewSettings view;
    view.ViewTreeSettings = true;
    view.Load();
    EXPECT_FALSE(view.ViewTree);
    // Only groups whose flag is set are loaded, and an unloaded group's setting is never
    // registered in the global store.
    EXPECT_TRUE(view.ViewBuildings);  // its group is off: not read
    EXPECT_FALSE(GlobalSettings().SettingExists(QStringLiteral("ViewBuildings")));

    view.ViewTree = true;
    view.ViewBuildings = false;
    view.Save();
    EXPECT_EQ(user()->value(QStringLiteral("ViewTree")).toInt(), 1);
    EXPECT_EQ(user()->value(QStringLiteral("ViewBuildings")).toInt(), 0);  // untouched

    // Saving a group that was never loaded: the first two groups may miss, the others may not.
    TZelViewSettings unloaded;
    unloaded.ViewEmptySettings = true;
    EXPECT_NO_THROW(unloaded.Save());
    unloaded.ViewBuildingSettings = true;
    // Saving the building group before it was loaded throws the internal error for an unregistered
    // name.
    EXPECT_THROW(unloaded.Save(), EZelInternalError);
}

TEST_F(ZelSettings, ServiceSettingsAreReadThroughTheStore) {
    user()->setValue(QStringLiteral("LokraWebServiceHostName"), QStringLiteral("lokra.kommun.se"));
    // A key pairs a setting name with its default. Read goes through the global store, which then
    // holds the setting with that default, as the timeout check shows.
    const TZelSettingKey<QString> host{QStringLiteral("LokraWebServiceHostName"), QStringLiteral("standard.example")};
    const TZelSettingKey<int> timeout{QStringLiteral("LokraWebServiceTimeout"), 30};
    EXPECT_EQ(host.Read(), QStringLiteral("lokra.kommun.se"));
    EXPECT_EQ(timeout.Read(), 30);
    EXPECT_EQ(GlobalSettings().GetSettingAsIntegerNoDefault(QStringLiteral("LokraWebServiceTimeout")), 30);
    GlobalSettings().SetSetting(QStringLiteral("LokraWebServiceHostName"), "ny.kommun.se");
    // A write through the global store is seen by the next Read.
    EXPECT_EQ(host.Read(), QStringLiteral("ny.kommun.se"));
}

TEST_F(ZelSettings, EnvironmentOverridesAServiceSettingForTheProcessOnly) {
    user()->setValue(QStringLiteral("LokraWebServiceHostName"), QStringLiteral("lokra.kommun.se"));
    const TZelSettingKey<QString> host{QStringLiteral("LokraWebServiceHostName"), QStringLiteral("standard.example")};
    const TZelSettingKey<int> timeout{QStringLiteral("LokraWebServiceTimeout"), 30};
    // The variable name is LOKRA_SETTING_ followed by the setting name; the integer setting is
    // read from the text "5".
    qputenv("LOKRA_SETTING_LokraWebServiceHostName", "http://127.0.0.1:8080");
    qputenv("LOKRA_SETTING_LokraWebServiceTimeout", "5");
    EXPECT_EQ(host.Read(), QStringLiteral("http://127.0.0.1:8080"));
    EXPECT_EQ(timeout.Read(), 5);
    // Nothing of it is stored, and without the variables the stored values come back.
    EXPECT_EQ(user()->value(QStringLiteral("LokraWebServiceHostName")).toString(), QStringLiteral("lokra.kommun.se"));
    qunsetenv("LOKRA_SETTING_LokraWebServiceHostName");
    qunsetenv("LOKRA_SETTING_LokraWebServiceTimeout");
    EXPECT_EQ(host.Read(), QStringLiteral("lokra.kommun.se"));
    EXPECT_EQ(timeout.Read(), 30);
}
