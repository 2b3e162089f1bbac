#pragma once
// A fresh program for every test: all seams faked, the executable's folder a
// temporary directory, fare files written there by the same code that reads them.
#include "Fakes.h"
#include "NamedControls.h"
#include "RouteRows.h"
#include "model/Hy3Format.h"
#include "windows/Form1.h"
#include "windows/Program.h"
#include "windows/frmCtl.h"
#include "windows/frmOption.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

namespace testing_support {

class ProgramTest : public ::testing::Test {
  protected:
    void SetUp() override {
        services = std::make_unique<TestServices>();
        fareDir = services->dir.path() + QStringLiteral("/fares");
        QDir().mkpath(fareDir);
        program = std::make_unique<windows::Program>();
        program->start();
        program->optionValues().dataFolder.FareDataFolder = fareDir;
        services->messages.shown.clear();
        services->media.commands.clear();
    }
    void TearDown() override {
        program.reset();
        services.reset();
    }

    windows::Form1& panel() { return *program->form1(); }
    windows::frmCtl& ctl() { return *program->frmCtl(); }
    windows::frmOption& opt() { return *program->frmOption(); }
    model::DataIo& data() { return program->dataIo(); }

    void writeFile(const QString& name, const QByteArray& bytes) {
        QFile f(fareDir + QStringLiteral("/") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void writeRoute(const QString& route, const std::vector<model::FareRow>& rows) {
        writeFile(route + QStringLiteral(".hy3"), model::Hy3Format::write(rows));
    }
    // A sound file for the options, in the executable's folder: its first
    // bytes only, enough for the fake media layer. Returns its path.
    QString makeSound(const QString& name) {
        const QString path = services->dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write("RIFF");
        return path;
    }
    // Types route and section on the keypad and presses its リセット.
    void keypadReset(const QString& route, const QString& section) {
        ctl().CommandButton1_Click(10);
        for (QChar ch : route)
            ctl().CommandButton1_Click(ch.digitValue());
        ctl().CommandButton1_Click(11);
        for (QChar ch : section)
            ctl().CommandButton1_Click(ch.digitValue());
        ctl().Command1_Click(1);
    }
    // What fare cell c shows: the lit characters drawn in its positions.
    QString cell(int c) {
        return control<elements::M_Degit>(panel(), "Degit", static_cast<size_t>(c))->shownText();
    }
    QString stopName() { return control<elements::ChimeiCtl_DX>(panel(), "ChimeiCtl")->currentText(); }
    std::vector<QString> messageTexts() const {
        std::vector<QString> t;
        for (const auto& m : services->messages.shown)
            t.push_back(m.text);
        return t;
    }

    std::unique_ptr<TestServices> services;
    std::unique_ptr<windows::Program> program;
    QString fareDir;
};

} // namespace testing_support
