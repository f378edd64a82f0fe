-- The initial database of a Rostervale installation: the base tables that neither program
-- creates, and the rows a new installation needs to log in. Load it into an empty database
-- with the mariadb client; at the first login the program's schema step creates its own
-- tables and brings the schema version up to date.
--
-- The table definitions are those of core/TabloKatalogu.cpp (the schema tests check that
-- the two agree). Tables are InnoDB and take the database's character set and collation.
--
-- First login: the user "root" has no password yet (Parola empty). The login asks for a new
-- password at the first login and stores only its salted hash; until then nobody else
-- can have set one. Assign a password before putting the database on a shared server.

SET NAMES utf8mb4;

CREATE TABLE IF NOT EXISTS `personel` (
  `ID` int(11) unsigned NOT NULL auto_increment,
  `KartNo` varchar(20) default '',
  `KartNo2` varchar(20) default NULL,
  `SicilNo` varchar(20) default NULL,
  `Adi` varchar(20) default NULL,
  `Soyadi` varchar(20) default NULL,
  `HesapGrupKodu` int(11) default NULL,
  `Unvani` varchar(20) default NULL,
  `Kurum` int(6) default NULL,
  `Departman` int(6) default NULL,
  `Bolum` int(6) default NULL,
  `AltBolum1` int(6) default NULL,
  `AltBolum2` int(6) default NULL,
  `AltBolum3` int(6) default NULL,
  `MaasGrubu` int(6) default NULL,
  `GirisTarihi` date default '2000-01-01',
  `CikisTarihi` date default NULL,
  `TCKimlikNo` varchar(16) default NULL,
  `SigortaNo` varchar(13) default NULL,
  `VergiNo` varchar(15) default NULL,
  `VergiDairesi` varchar(20) default NULL,
  `BabaAdi` varchar(20) default NULL,
  `AnaAdi` varchar(20) default NULL,
  `DogumYeri` varchar(20) default NULL,
  `DogumTarihi` date default NULL,
  `Adresi` varchar(80) default NULL,
  `Adres_ILCE` varchar(20) default NULL,
  `Adres_IL` varchar(20) default NULL,
  `TelefonNo` varchar(16) default NULL,
  `CepTelNo` varchar(16) default NULL,
  `FaxNo` varchar(16) default NULL,
  `EMailAdresi` varchar(40) default NULL,
  `Cinsiyeti` tinyint(4) default NULL,
  `MedeniDurumu` tinyint(4) default '0',
  `CocukSayisi` tinyint(4) default '0',
  `BakimiGerekliKisiSayisi` tinyint(4) default NULL,
  `OgrenimDurumu` tinyint(4) default NULL,
  `KontrolID` int(11) default NULL,
  `DigerID` int(11) default NULL,
  `Resim` mediumblob,
  `KanGrubu` varchar(20) default NULL,
  `AzamiHak` int(11) default '0',
  `Notlar` text,
  `BankaAdi` varchar(30) default NULL,
  `BankaSubeKodu` varchar(8) default NULL,
  `BankaHesapNo` varchar(15) default NULL,
  `IBAN` varchar(34) default NULL,
  `Ayrilma_Nedeni` varchar(100) default NULL,
  PRIMARY KEY (`ID`),
  KEY `KartNo` (`KartNo`),
  KEY `KartNo2` (`KartNo2`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `hareketler` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `PersonelID` int(11) unsigned NOT NULL default '0',
  `Tarih` date NOT NULL default '0000-00-00',
  `GirisSaat` time default NULL,
  `GirisCihazID` int(11) default NULL,
  `GirisMudahale` int(11) default '0',
  `TarihCikis` date default '0000-00-00',
  `CikisSaat` time default NULL,
  `CikisCihazID` int(11) default NULL,
  `CikisMudahale` int(11) default '0',
  `OncekiID` int(11) default '0',
  `VardiyaID` tinyint(4) default '0',
  `NedenKodu` int(11) default '0',
  `GirisTipi` tinyint(4) default '0',
  `CikisTipi` tinyint(4) default '0',
  PRIMARY KEY (`id`),
  KEY `PersonelTarih` (`PersonelID`,`Tarih`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `personelizin` (
  `Id` int(11) unsigned NOT NULL auto_increment,
  `PersonelId` int(11) unsigned NOT NULL default '0',
  `Tarih` date NOT NULL default '0000-00-00',
  `Basla` time NOT NULL default '00:00:00',
  `Bitis` time NOT NULL default '00:00:00',
  `GunIciIzin` tinyint(4) unsigned NOT NULL default '0',
  `TatilID` int(11) default NULL,
  `Aciklama` char(100) NOT NULL default '',
  `NedenIzin` tinyint(4) default '0',
  PRIMARY KEY (`Id`),
  KEY `PersonelTarih` (`PersonelId`,`Tarih`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `personel_ozel_planlari` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `PersonelId` int(11) unsigned default NULL,
  `Tarih` date default NULL,
  `VardiyaID` int(11) default NULL,
  PRIMARY KEY (`id`),
  KEY `PersonelTarih` (`PersonelId`,`Tarih`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `personel_ucretleri` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `PersonelID` int(11) unsigned NOT NULL default '0',
  `Tarih` date NOT NULL default '0000-00-00',
  `AylikUcreti` decimal(15,5) NOT NULL default '0.00000',
  `GunlukUcreti` decimal(15,5) NOT NULL default '0.00000',
  `SaatlikUcreti` decimal(15,5) NOT NULL default '0.00000',
  `DigerUcret1` decimal(15,5) NOT NULL default '0.00000',
  `DigerUcret2` decimal(15,5) NOT NULL default '0.00000',
  `DigerUcret3` decimal(15,5) NOT NULL default '0.00000',
  `DigerUcret4` decimal(15,5) NOT NULL default '0.00000',
  `DigerUcret5` decimal(15,5) NOT NULL default '0.00000',
  PRIMARY KEY (`id`),
  KEY `PersonelTarih` (`PersonelID`,`Tarih`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `nedenkodlari` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `NedenKodu` int(11) NOT NULL default '0',
  `NedenAdi` varchar(50) default NULL,
  `TatilId` int(11) default '0',
  `Tip` tinyint(4) default '0',
  PRIMARY KEY (`id`),
  KEY `NedenKodu` (`NedenKodu`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `sirketler` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `Adi` varchar(50) default NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `departmanlar` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `Adi` varchar(50) default NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `bolumler` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `Adi` varchar(50) default NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `digerkod1` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `Adi` varchar(50) default NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `digerkod2` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `Adi` varchar(50) default NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `digerkod3` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `Adi` varchar(50) default NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `puantajgruplari` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `GrupAdi` varchar(30) default NULL,
  `GunlukSaat` time default '00:00:00',
  `DevamsizlikID` int(11) default '0',
  `CezaBordroID` int(11) default '0',
  `CezaSuresi` time default '00:00:00',
  `YillikIzinHesapID` int(11) default NULL,
  `GelismisAyarlar` tinyint(4) default '0',
  `ElleDonemlikSaatiAyarla` tinyint(4) default '0',
  `DonemlikCalismaSaati` char(6) default '000:00',
  `GunFarkiniBul` tinyint(4) default '0',
  `FazlaSaat` char(5) default '00:00',
  `EksikSaat` char(5) default '00:00',
  `ElleDevamsizlikAyarla` tinyint(4) default '0',
  `DevamsizlikSuresi` time default '00:00:00',
  `DevamsizlikCarpani` float(12,5) default '100.00000',
  `DevamsizlikUcreti` tinyint(4) default '1',
  `CezaCarpani` float(12,5) default '100.00000',
  `CezaUcreti` tinyint(4) default '1',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `planlar` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `GrupID` int(11) default NULL,
  `Tarih` date default NULL,
  `Pazartesi` int(11) default '0',
  `Sali` int(11) default '0',
  `Carsamba` int(11) default '0',
  `Persembe` int(11) default '0',
  `Cuma` int(11) default '0',
  `Cumartesi` int(11) default '0',
  `Pazar` int(11) default '0',
  PRIMARY KEY (`id`),
  KEY `GrupTarih` (`GrupID`,`Tarih`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `grupozelplanlari` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `GrupID` int(11) default NULL,
  `Tarih` date default NULL,
  `VardiyaID` int(11) default '0',
  PRIMARY KEY (`id`),
  KEY `GrupTarih` (`GrupID`,`Tarih`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `vardiyagruplari` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `Aciklama` varchar(30) default NULL,
  `TusKontrol` tinyint(4) default '0',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `vardiyalar` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `VardiyaID` int(11) default '0',
  `GunlukHesapID` int(11) default '0',
  `Basla` time default NULL,
  `Bitis` time default NULL,
  PRIMARY KEY (`id`),
  KEY `VardiyaID` (`VardiyaID`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `gunluk_hesap` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `VardiyaAdi` varchar(30) default NULL,
  `HesapTipi` tinyint(4) default '0',
  `TatilID` int(11) default '0',
  `GirisSaati` time default NULL,
  `CikisSaati` time default NULL,
  `GecGelme` time default NULL,
  `ErkenCikma` time default NULL,
  `EnErkenGiris` time default NULL,
  `EnGecCikis` time default NULL,
  `VardiyaGun` tinyint(4) default '0',
  `DevamsizlikSaatTipi` tinyint(4) default '0',
  `DevamsizlikSaati` time default '00:00:00',
  `GecErkenHesaplama` tinyint(4) default '0',
  `MolaOtele` int(11) default '0',
  `GirisYuvarlama` int(11) default NULL,
  `CikisYuvarlama` int(11) default NULL,
  `TamGunDevamsizlikSaatTipi` tinyint(4) default '0',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `gunluk_hesap_bordrolar` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `GunlukHesapID` int(11) default '0',
  `BordroID` int(11) default '0',
  `Basla` time default NULL,
  `Bitis` time default NULL,
  `Min` time default '00:00:00',
  `Max` time default '24:00:00',
  `Ekle` time default '00:00:00',
  `Carpan` float(12,5) default '100.00000',
  `Ucret` tinyint(4) default '1',
  PRIMARY KEY (`id`),
  KEY `GunlukHesapID` (`GunlukHesapID`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `gunluk_mola` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `GunlukHesapID` int(11) default '0',
  `Aciklama` varchar(30) default NULL,
  `Basla` time default NULL,
  `Bitis` time default NULL,
  `EkAyarlar` tinyint(4) default '0',
  `ErkenCikma` time default NULL,
  `GecGelme` time default NULL,
  `CalismadanSayilacak` time default NULL,
  PRIMARY KEY (`id`),
  KEY `GunlukHesapID` (`GunlukHesapID`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `gunluk_ceza` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `GunlukHesapID` int(11) default '0',
  `HesapTipi` tinyint(4) default '1',
  `Basla` time default NULL,
  `Bitis` time default NULL,
  `CezaMiktari` time default '00:00:00',
  `Carpan` float(12,5) default '100.00000',
  `BordroId` int(11) default '0',
  `Ucret` tinyint(4) default '1',
  PRIMARY KEY (`id`),
  KEY `GunlukHesapID` (`GunlukHesapID`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `bordroalanlari` (
  `id` int(11) unsigned NOT NULL,
  `BordroAdi` varchar(30) default NULL,
  `BordroTipi` tinyint(4) default '1',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `tatiller` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `TatilAdi` varchar(50) default NULL,
  `BordroID` int(11) default '0',
  `TatilSuresi` time default '00:00:00',
  `SureElleAyarla` tinyint(4) default '0',
  `UcretTipi` tinyint(4) default '1',
  `TatilHesapTipi` tinyint(4) default '1',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `hesap_sonuclari` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `personel_id` int(11) unsigned NOT NULL default '0',
  `tarih` date NOT NULL default '0000-00-00',
  `giris` varchar(8) default NULL,
  `cikis` varchar(8) default NULL,
  `bordro_id` int(11) default '0',
  `dakika` int(11) default '0',
  `miktar` decimal(18,5) default '0.00000',
  `aciklama` varchar(100) default NULL,
  `satirno` int(11) default '0',
  `etkisiz_ucret` tinyint(4) default '0',
  PRIMARY KEY (`id`),
  KEY `personel_tarih` (`personel_id`,`tarih`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `mesaj_planlari` (
  `ID` int(11) unsigned NOT NULL auto_increment,
  `PlanAdi` varchar(50) default NULL,
  `KontrolTipi` tinyint(4) default '1',
  `KontrolSaati` time default NULL,
  `BaslaTarih` date default NULL,
  `BitisTarih` date default NULL,
  `TumPersonel` tinyint(4) default '1',
  `GruplamaTipi` tinyint(4) default '0',
  `GrupID` int(11) default '0',
  `TelefonAlani` tinyint(4) default '1',
  `YetkiliyeGonder` tinyint(4) default '0',
  `YetkiliTelefonu` varchar(20) default NULL,
  `MesajKalip` varchar(255) default NULL,
  `SonGonderimTarihi` date default NULL,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `mesaj_tampon` (
  `ID` int(11) unsigned NOT NULL auto_increment,
  `Mesaj` text,
  `Telefonlar` varchar(255) default NULL,
  `HataKodu` int(11) default '0',
  `Durum` tinyint(4) default '0',
  `Tip` tinyint(4) default '1',
  `GonderimSekli` tinyint(4) default '0',
  `Tarih` date default NULL,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `genel_ayarlar` (
  `ID` int(11) unsigned NOT NULL auto_increment,
  `Alan` varchar(50) default NULL,
  `DegerSTR` varchar(50) default NULL,
  `DegerInt` int(11) default NULL,
  PRIMARY KEY (`ID`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `kullanicilar` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `Adi` varchar(20) default NULL,
  `Parola` varchar(255) default NULL,
  `ProgramYetkisi` tinyint(4) unsigned default '0',
  `YetkiGruplamaTipi` tinyint(4) default '0',
  `GruplaraTamYetkili` tinyint(4) default '1',
  `MailAdres` varchar(50) default NULL,
  PRIMARY KEY (`id`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `kullanicigrupyetkileri` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `KullaniciID` int(11) default NULL,
  `GrupTipi` tinyint(4) unsigned default '1',
  `GrupID` int(11) default NULL,
  `YetkiID` int(11) default NULL,
  PRIMARY KEY (`id`),
  KEY `KullaniciID` (`KullaniciID`,`GrupTipi`,`GrupID`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `yetki_personel` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `YetkiAdi` varchar(20) default NULL,
  `TamYetkili` tinyint(4) default '1',
  `PersonelGor` tinyint(4) default '0',
  `PersonelMudahale` tinyint(4) default '0',
  `PersonelEkle` tinyint(4) default '0',
  `PersonelSil` tinyint(4) default '0',
  `PersonelGeriAl` tinyint(4) default '0',
  `SilinenSil` tinyint(4) default '0',
  `UcretGor` tinyint(4) default '0',
  `UcretMudahale` tinyint(4) default '0',
  `OzlukGor` tinyint(4) default '0',
  `OzlukMudahale` tinyint(4) default '0',
  `HareketGor` tinyint(4) default '0',
  `HareketMudahale` tinyint(4) default '0',
  `IzinGor` tinyint(4) default '0',
  `IzinMudahale` tinyint(4) default '0',
  `AvansGor` tinyint(4) default '0',
  `AvansMudahale` tinyint(4) default '0',
  `PrimGor` tinyint(4) default '0',
  `PrimMudahale` tinyint(4) default '0',
  `BordroHesap` tinyint(4) default '0',
  `OzelPlanGor` tinyint(4) default '0',
  `OzelPlanMudahale` tinyint(4) default '0',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `yetki_program` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `YetkiAdi` varchar(30) default NULL,
  `TamYetkili` tinyint(4) default '1',
  `PersonelTanimlari` tinyint(4) default '0',
  `Kesinti_EkKazanc` tinyint(4) default '0',
  `VeriTransferi` tinyint(4) default '0',
  `CihazdanVeriAl` tinyint(4) default '0',
  `VeritabaninaIsle` tinyint(4) default '0',
  `TransferAyarMudahale` tinyint(4) default '0',
  `HataliMudahale` tinyint(4) default '0',
  `TransferYedekIslem` tinyint(4) default '0',
  `CihazPersonelIslemleri` tinyint(4) default '0',
  `OzelCalismaPlanlari` tinyint(4) default '0',
  `CalismaPlanlari` tinyint(4) default '0',
  `BordroAlanTanimlari` tinyint(4) default '0',
  `CalismaGrupTanimlari` tinyint(4) default '0',
  `GunlukVardiyaTanimlari` tinyint(4) default '0',
  `TatilTanimlari` tinyint(4) default '0',
  `VardiyaTanimlari` tinyint(4) default '0',
  `TopluIslemler` tinyint(4) default '0',
  `SirketTanimlari` tinyint(4) default '0',
  `DepartmanTanimlari` tinyint(4) default '0',
  `BolumTanimlari` tinyint(4) default '0',
  `DigerKod1Tanimlari` tinyint(4) default '0',
  `DigerKod2Tanimlari` tinyint(4) default '0',
  `DigerKod3Tanimlari` tinyint(4) default '0',
  `CihazTanimlari` tinyint(4) default '0',
  `KullaniciTanimlari` tinyint(4) default '0',
  `YedeklemeAyarlari` tinyint(4) default '0',
  `YedekAlma` tinyint(4) default '0',
  `YedektenGeriYukleme` tinyint(4) default '0',
  `ZamanlanmisGorevler` tinyint(4) default '0',
  `SQLIslemleri` tinyint(4) default '0',
  `ProgramGenelAyarlari` tinyint(4) default '0',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB;

CREATE TABLE IF NOT EXISTS `transfertable` (
  `id` int(11) unsigned NOT NULL auto_increment,
  `KartNo` char(20) default NULL,
  `Tarih` char(10) default NULL,
  `Saat` char(10) default NULL,
  `CihazNo` char(10) default NULL,
  `GCDurum` char(5) default NULL,
  `NedenKodu` char(20) default '0',
  `HataNo` tinyint(4) default NULL,
  `OnayTipi` tinyint(4) default '0',
  PRIMARY KEY (`id`)
) ENGINE=InnoDB;

-- Settings. The version below is older than every numbered schema step, so that the first
-- connect runs them all and writes the newest version itself.
INSERT INTO genel_ayarlar (Alan, DegerSTR, DegerInt) VALUES
  ('versiyon', '1.0.0.3', 0),
  ('digerkod1basligi', '', 0),
  ('digerkod2basligi', '', 0),
  ('digerkod3basligi', '', 0),
  ('SMSGonder', '', 0);

-- The first permission profiles: full rights on every screen and on every personnel group.
INSERT INTO yetki_program (id, YetkiAdi, TamYetkili) VALUES (1, 'Tam Yetkili', 1);
INSERT INTO yetki_personel (id, YetkiAdi, TamYetkili) VALUES (1, 'Tam Yetkili', 1);

-- The first program user, with the full-rights profile and rights on all groups. An empty
-- Parola means "no password yet: set it at the first login".
INSERT INTO kullanicilar (id, Adi, Parola, ProgramYetkisi, YetkiGruplamaTipi, GruplaraTamYetkili, MailAdres)
  VALUES (1, 'root', '', 1, 0, 1, NULL);
